/*
 * Lets the autopilot play the real main scene and reads its success from the state of the game:
 * the player's place, the coins, the rocket count and the run counter. The scene is sampled after
 * each single frame until the autopilot has recorded its first survival time or 600 s of game time
 * have passed. A further 8 s then have to bring the next run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "actors/CoinManager.h"
#include "actors/RocketSpawner.h"
#include "app/Autopilot.h"
#include "content/Scene.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/prefs/Preferences.h"
#include "player/PlayerController.h"
#include "run/GameManager.h"
#include "support/Harness.h"

namespace {

// The real scene driven by nothing but the autopilot's swipes and taps, from the first run
// through its crash to the next run that its tap on restart begins.
TEST(Autopilot, DrivesCollectsCrashesAndRestartsThroughTheScreenAlone) {
    lf::testing::Harness harness(1, 1.0 / 30.0, true);
    // Set before the scene loads, so that the scene starts as for a player who has played before.
    lf::Preferences::SetInt("firstTime", 1);
    content::RegisterScenes();
    lf::Scenes::LoadScene(content::kMainScene);
    harness.Frames(1);
    lf::app::Autopilot autopilot(harness.engine(), harness.platform().input());
    GameManager::Instance()->StartGame();
    const int coinsBefore = Tarvo::CoinManager::Instance()->Coins();

    std::set<int> lanes;
    int previousRockets = 0;
    int rocketsFired = 0;
    const double giveUpAt = lf::Time::time() + 600;
    while (autopilot.survivals().empty() && lf::Time::time() < giveUpAt) {
        harness.Frames(1);
        lanes.insert(static_cast<int>(
            std::lround(GameManager::Instance()->playerController->transform().position().x)));
        const int rockets = RocketSpawner::Instance()->rocketCount;
        // The count can rise as well as fall, so shots are read from the drops between two frames:
        // 3, 2, 3, 2 makes two shots although the count ends one lower.
        if (rockets < previousRockets) ++rocketsFired;
        previousRockets = rockets;
    }
    ASSERT_EQ(autopilot.survivals().size(), 1u) << "every run ends in time";
    EXPECT_GT(autopilot.survivals()[0], 10.0);
    EXPECT_GE(lanes.size(), 3u) << "it changes lanes by swiping";
    EXPECT_GT(Tarvo::CoinManager::Instance()->Coins(), coinsBefore);
    EXPECT_GT(rocketsFired, 0);

    // Read at the crash, when the finished run has been counted already; the restart must not
    // count it again.
    const int games = GameManager::GameCount();
    harness.Seconds(8);
    EXPECT_EQ(GameManager::Instance()->GameState(), GameState::Playing)
        << "the game-over screen's restart was tapped";
    EXPECT_EQ(GameManager::GameCount(), games);
}

}  // namespace
