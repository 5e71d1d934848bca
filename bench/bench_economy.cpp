#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "actors/CoinManager.h"
#include "app/Autopilot.h"
#include "characters/Character.h"
#include "characters/CharacterManager.h"
#include "content/Roster.h"
#include "content/Scene.h"
#include "platform/Platform.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/prefs/Preferences.h"
#include "run/GameManager.h"
#include "run/ScoreManager.h"
#include "ui/UIManager.h"

namespace {

constexpr double kFrameTime = 1.0 / 30.0;
constexpr double kPlaySeconds = 600;
constexpr int kSeeds = 10;
constexpr int kSecondCar = 1;
constexpr int kNoCut = 1 << 30;

int PriceOf(int index) {
    lf::GameObject& copy = lf::Instantiate(content::Roster()[static_cast<std::size_t>(index)]);
    const int price = copy.GetComponent<Character>()->price;
    lf::DestroyImmediate(copy);
    return price;
}

bool Available(int index) {
    const std::string list = "," + lf::Preferences::GetString("UnlockedCharacters", "0") + ",";
    return list.find("," + std::to_string(index) + ",") != std::string::npos;
}

struct Outcome {
    double secondCarAt = -1;  // game seconds, or -1 when it never became buyable
    int runs = 0;
    int coins = 0;
    int cards = 0;
};

// Ten minutes of game time on a fresh saved game: the autopilot plays, and every run that
// reaches `cutAt` points ends there, as a beginner's would. The restarts, the game-over screens
// and the crash waits count; full-screen adverts pause the game and do not.
Outcome Play(std::uint64_t seed, int cutAt, bool seeksPickups, double seconds = kPlaySeconds) {
    lf::Preferences::Use(lf::PrefsStore::OpenInMemory());
    lf::Preferences::SetInt("firstTime", 1);
    lf::Engine engine({.seed = seed});
    lf::Platform platform(engine, lf::PlatformMode::Headless);
    content::RegisterScenes();
    lf::Scenes::LoadScene(content::kMainScene);
    engine.Frame(kFrameTime);
    lf::app::Autopilot autopilot(engine, platform.input());
    autopilot.seeksPickups = seeksPickups;
    const int price = PriceOf(kSecondCar);
    const int target = content::CardTarget(kSecondCar);
    GameManager::Instance()->StartGame();
    Outcome outcome;
    bool cut = false;
    while (lf::Time::time() < seconds) {
        engine.Frame(kFrameTime);
        const GameManager* run = GameManager::Instance();
        if (!run) continue;
        if (run->GameState() != GameState::Playing) {
            cut = false;
        } else if (!cut && Tarvo::ScoreManager::Instance()->Score() >= cutAt) {
            cut = true;
            UIManager::instance()->EndGame();
        }
        const int coins = Tarvo::CoinManager::Instance()->Coins();
        const int cards = lf::Preferences::GetInt("Char_1_CardsAchieved");
        if (outcome.secondCarAt < 0 && Available(kSecondCar) && coins >= price && cards >= target) {
            outcome.secondCarAt = lf::Time::time();
        }
    }
    outcome.runs = static_cast<int>(autopilot.survivals().size());
    outcome.coins = Tarvo::CoinManager::Instance()->Coins();
    outcome.cards = lf::Preferences::GetInt("Char_1_CardsAchieved");
    lf::Preferences::Use(nullptr);
    return outcome;
}

// Per cut score and autopilot: on how many of ten seeds the second car could be bought within
// the ten minutes, after how many minutes at the latest, and the coins and cards of the second
// car at the end, on average.
void SecondCar(benchmark::State& state) {
    lf::Debug::SetConsoleEnabled(false);
    const int cutAt = static_cast<int>(state.range(0));
    const bool seeks = state.range(1) != 0;
    int bought = 0;
    double latest = 0;
    double coins = 0;
    double cards = 0;
    double runs = 0;
    for (auto _ : state) {
        for (int seed = 1; seed <= kSeeds; ++seed) {
            const Outcome outcome = Play(static_cast<std::uint64_t>(seed), cutAt, seeks);
            if (outcome.secondCarAt >= 0) {
                ++bought;
                latest = std::max(latest, outcome.secondCarAt / 60);
            }
            coins += outcome.coins;
            cards += outcome.cards;
            runs += outcome.runs;
        }
    }
    state.counters["seeds_bought"] = bought;
    state.counters["latest_minutes"] = latest;
    state.counters["coins"] = coins / kSeeds;
    state.counters["cards"] = cards / kSeeds;
    state.counters["runs"] = runs / kSeeds;
}

// A player as good as the autopilot, coins sought and no run cut short: the coins an hour of
// play brings, and the hours of play that the prices of the whole roster take at that rate.
void WholeRoster(benchmark::State& state) {
    lf::Debug::SetConsoleEnabled(false);
    constexpr int kSeedsForAnHour = 3;
    double coinsAnHour = 0;
    int prices = 0;
    for (auto _ : state) {
        for (int seed = 1; seed <= kSeedsForAnHour; ++seed) {
            coinsAnHour += Play(static_cast<std::uint64_t>(seed), kNoCut, true, 3600).coins;
        }
        lf::Engine engine({.seed = 1});
        for (int i = 0; i < static_cast<int>(content::Roster().size()); ++i) prices += PriceOf(i);
    }
    coinsAnHour /= kSeedsForAnHour;
    state.counters["coins_an_hour"] = coinsAnHour;
    state.counters["roster_price"] = prices;
    state.counters["hours"] = prices / coinsAnHour;
}

}  // namespace

BENCHMARK(WholeRoster)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(SecondCar)
    ->ArgNames({"points", "seeks"})
    ->ArgsProduct({{30, 45, 60}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
