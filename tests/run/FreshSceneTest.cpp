#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actors/CoinManager.h"
#include "app/Autopilot.h"
#include "app/RunSummary.h"
#include "content/Scene.h"
#include "content/Tuning.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/prefs/Preferences.h"
#include "run/GameManager.h"
#include "run/RunFixture.h"
#include "support/Harness.h"

namespace {

using runtest::RealScene;

// Left behind on purpose: a listener that nobody removes, as a forgetful test or screen would.
template <class... Args>
void LeaveListener(lf::Event<Args...>& event, const std::shared_ptr<int>& calls) {
    event.Add([calls](Args...) { ++*calls; });
}

// A scene played and left in the middle of things: coins won, a game over counted, a restart
// asked for and listeners left behind. The scene that the next engine loads knows none of it.
TEST(FreshScene, TheNextEngineStartsWithNothingOfTheLastOne) {
    const auto stateCalls = std::make_shared<int>(0);
    const auto coinCalls = std::make_shared<int>(0);
    {
        RealScene first;
        Tarvo::CoinManager::Instance()->AddCoins(40);
        first.manager().StartGame();
        first.manager().GameOver();
        ASSERT_EQ(GameManager::GameCount(), 1);
        LeaveListener(GameManager::GameStateChanged(), stateCalls);
        LeaveListener(Tarvo::CoinManager::CoinsUpdated(), coinCalls);
        first.manager().RestartGame(5);
    }

    RealScene second;
    EXPECT_EQ(GameManager::GameCount(), 0);
    EXPECT_EQ(second.manager().GameState(), GameState::Prepare)
        << "the first engine's restart is not this scene's";
    EXPECT_EQ(Tarvo::CoinManager::Instance()->Coins(), content::tuning::kInitialCoins);
    second.manager().StartGame();
    Tarvo::CoinManager::Instance()->AddCoins(5);
    EXPECT_EQ(*stateCalls, 0);
    EXPECT_EQ(*coinCalls, 0);
}

// Listens to the wallet and never stops: its subscription ends with its object.
class CoinWatcher : public lf::Behaviour {
  public:
    void Awake() override { Tarvo::CoinManager::CoinsUpdated().Add(*this, &CoinWatcher::Seen); }
    void Seen(int coins) { seen.push_back(coins); }
    std::vector<int> seen;
};

// A reload keeps the wallet, as the game's rules say, but not what the ended scene's objects
// listened to.
TEST(FreshScene, AReloadEndsTheListenersOfTheObjectsItDestroys) {
    lf::testing::Harness harness;
    lf::Ref<CoinWatcher> watcher;
    harness.LoadScene("Wallet", [&watcher] {
        lf::GameObject::Create("CoinManager").AddComponent<Tarvo::CoinManager>();
        watcher = lf::GameObject::Create("Watcher").AddComponent<CoinWatcher>();
    });
    Tarvo::CoinManager* wallet = Tarvo::CoinManager::Instance();
    wallet->AddCoins(3);
    ASSERT_EQ(watcher->seen, std::vector<int>{3});
    const lf::Ref<CoinWatcher> firstWatcher = watcher;

    lf::Scenes::LoadScene("Wallet");
    harness.Frames(1);
    ASSERT_FALSE(firstWatcher);
    EXPECT_EQ(Tarvo::CoinManager::Instance(), wallet) << "the first wallet survives the reload";
    EXPECT_EQ(Tarvo::CoinManager::CoinsUpdated().ListenerCount(), 1u)
        << "only the new scene's watcher listens";
    wallet->AddCoins(2);
    EXPECT_EQ(watcher->seen, std::vector<int>{5});
}

struct Outcome {
    std::string summary;
    std::vector<std::string> log;
    int games = 0;
};

// The real scene played by the autopilot for four minutes, restarts included.
Outcome PlayFourMinutes() {
    lf::testing::Harness harness(5, 1.0 / 30.0, true);
    lf::Preferences::SetInt("firstTime", 1);
    lf::app::RunSummary summary;
    content::RegisterScenes();
    lf::Scenes::LoadScene(content::kMainScene);
    harness.Frames(1);
    lf::app::Autopilot autopilot(harness.engine(), harness.platform().input());
    GameManager::Instance()->StartGame();
    harness.Seconds(240);
    Outcome outcome;
    outcome.summary = summary.Describe(lf::Time::frameCount());
    for (const auto& line : harness.log().Lines()) outcome.log.push_back(line.text);
    outcome.games = GameManager::GameCount();
    return outcome;
}

// Whatever ran before in the process, the same session gives the same run.
TEST(FreshScene, TheSameSessionTwiceInOneProcessPlaysTheSame) {
    const Outcome first = PlayFourMinutes();
    const Outcome second = PlayFourMinutes();
    EXPECT_GT(first.games, 0) << "the session holds a crash";
    EXPECT_EQ(second.summary, first.summary);
    EXPECT_EQ(second.games, first.games);
    EXPECT_EQ(second.log, first.log);
}

}  // namespace
