/*
 * Plays a whole run of the real main scene without a person, then checks the outcome and the
 * sounds. Bot loops over a look at the world followed by one frame, and acts through simulated
 * taps and swipes. Its counters are filled from events, from changes in the rocket stock and from
 * cars that vanish between looks. The test then compares those counters, the log and a swap
 * listener with what the recording audio backend heard.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "actors/CoinController.h"
#include "actors/CoinManager.h"
#include "actors/ObstacleController.h"
#include "actors/RocketPickup.h"
#include "actors/RocketSpawner.h"
#include "content/Scene.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scenes.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/prefs/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "player/PlayerController.h"
#include "run/GameEvents.h"
#include "run/GameManager.h"
#include "services/SoundManager.h"
#include "support/Harness.h"
#include "support/Listening.h"
#include "support/RecordingAudio.h"

namespace {

// A player who looks down the road every frame: fires at what blocks the lane when a rocket
// is ready, dodges into a clear lane otherwise, and steers for coins and rocket pickups. After
// `tiredAfter` seconds it stops dodging, so every run ends in a crash.
class Bot {
  public:
    // The distances are along z and work as stages: at 55 ahead a ready rocket is fired, but
    // without one the bot still seeks pickups, because dodging starts below 50.
    static constexpr float kLookAhead = 70;
    static constexpr float kDodgeDistance = 50;
    static constexpr float kFireDistance = 60;
    static constexpr float kSeekDistance = 80;
    static constexpr int kFramesBetweenMoves = 10;

    Bot(lf::testing::Harness& harness, float tiredAfter)
        : harness_(harness), tiredAfter_(tiredAfter) {}
    // Both handlers capture this, so they must be removed before the bot goes. Only one token of
    // each kind is kept, so Drive may run once per bot.
    ~Bot() {
        Tarvo::CoinManager::CoinsUpdated().Remove(coinsToken_);
        PlayerController::PlayerDied().Remove(deathToken_);
    }
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    void Drive() {
        GameManager& run = *GameManager::Instance();
        coinsToken_ = Tarvo::CoinManager::CoinsUpdated().Add([this](int balance) {
            // Only a rise of exactly one counts as a coin; any other change of the balance just
            // becomes the new base for the next comparison.
            if (balance - lastBalance_ == 1) ++coins;
            lastBalance_ = balance;
        });
        // The wallet may already hold coins. Without this start value the first pickup, say from 5
        // to 6, would be compared with 0 and missed.
        lastBalance_ = Tarvo::CoinManager::Instance()->Coins();
        deathToken_ = PlayerController::PlayerDied().Add(
            [this] { deathTime = lf::Time::time() - startTime_; });
        run.StartGame();
        startTime_ = lf::Time::time();
        // The 400 seconds of game time stop a run that never ends in a crash; deathTime then stays
        // empty, which the test treats as failure.
        while (!deathTime && lf::Time::time() - startTime_ < 400) {
            Look(run);
            harness_.Frames(1);
        }
    }

    int coins = 0;
    int rocketsFired = 0;
    int carsDestroyed = 0;
    std::optional<double> deathTime;

  private:
    // Gives the smallest z offset of a car or obstacle near the lane, or infinity when there is
    // none. Both ends of the range are exclusive, so with behind at 0 anything level with the
    // player is ignored, while a positive behind can give a negative result.
    float Threat(const GameManager& run, float laneX, float behind, float ahead) const {
        const lf::Vec3 me = run.playerController->transform().position();
        float nearest = lf::kInfinity;
        const auto consider = [&](lf::Vec3 at) {
            const float dz = at.z - me.z;
            // Lanes are 4 apart, so 2.6 reaches past the halfway line: an object at x = 2 blocks
            // both lane 0 and lane 4.
            if (std::abs(at.x - laneX) < 2.6f && dz > -behind && dz < ahead) {
                nearest = std::min(nearest, dz);
            }
        };
        for (const lf::Transform* car : run.activeCarManager->transform().children()) {
            consider(car->position());
        }
        for (const ObstacleController* obstacle :
             lf::World::Current().FindObjectsOfType<ObstacleController>()) {
            consider(obstacle->transform().position());
        }
        return nearest;
    }

    // Remembers each car once by reference and counts it when that reference turns empty. It does
    // not tell why a car went, and a car that comes and goes between two looks is not noticed.
    void CountDestroyedCars(const GameManager& run) {
        for (lf::Transform* car : run.activeCarManager->transform().children()) {
            bool known = false;
            for (const lf::Ref<lf::GameObject>& seen : cars_)
                known = known || seen.get() == &car->gameObject();
            if (!known) cars_.emplace_back(car->gameObject());
        }
        for (auto it = cars_.begin(); it != cars_.end();) {
            if (*it) {
                ++it;
                continue;
            }
            ++carsDestroyed;
            it = cars_.erase(it);
        }
    }

    // Makes at most one move per call, in the order fire, dodge, seek. The counting comes first
    // because the early returns below would otherwise skip it while the bot waits between moves.
    void Look(GameManager& run) {
        CountDestroyedCars(run);
        RocketSpawner& spawner = *RocketSpawner::Instance();
        // Pickups add to the stock one at a time, and only a shot takes from it.
        if (spawner.rocketCount < stock_) ++rocketsFired;
        stock_ = spawner.rocketCount;
        // The countdown runs only while playing, since the state is tested first. After a move
        // sets it to 10, the next nine looks return here and the tenth may act.
        if (run.GameState() != GameState::Playing || --cooldown_ > 0) return;
        // Rounding lets a position such as 3.98 count as lane 4, which the exact comparison with
        // the wanted lane below relies on.
        const float laneX = std::round(run.playerController->transform().position().x);
        const float threat = Threat(run, laneX, 0, kLookAhead);
        if (threat < kFireDistance && spawner.rocketCount > 0 && !spawner.isOnCooldown &&
            !spawner.isWarningAnimating) {
            // The shot goes through a tap at the centre of the button, so input and button
            // handling are exercised along with the spawner.
            harness_.platform().input().Tap(spawner.fireButton->gameObject()
                                                .GetComponent<lf::RectTransform>()
                                                ->screenRect()
                                                .center());
            cooldown_ = kFramesBetweenMoves;
            return;
        }
        // This stands after the firing step and before the other two, so a tired bot still shoots
        // but neither dodges nor steers for pickups.
        const bool tired = lf::Time::time() - startTime_ > tiredAfter_;
        if (tired) return;
        if (threat < kDodgeDistance) {
            // Towards the middle first, where there is room for the next dodge.
            const float inward = laneX > 0 ? -4.0f : 4.0f;
            for (float side : {inward, -inward}) {
                if (LaneIsClear(run, laneX + side)) {
                    Swipe(side);
                    return;
                }
            }
            // With both sides blocked no wait is set, so the bot looks again on the next frame,
            // and it does not go after pickups meanwhile.
            return;
        }
        const std::optional<float> wanted = PickupLane(run);
        if (wanted && *wanted != laneX) {
            // One swipe moves towards the wanted lane by a single step: from 0 to a pickup in lane
            // 8, the bot first goes to 4 and decides again later.
            const float side = *wanted > laneX ? 4.0f : -4.0f;
            if (LaneIsClear(run, laneX + side)) Swipe(side);
        }
    }

    bool LaneIsClear(const GameManager& run, float laneX) const {
        // The limit of 8 allows the lanes -8, -4, 0, 4 and 8. Looking 15 behind as well keeps the
        // bot from swiping into a car beside it or just behind.
        return std::abs(laneX) <= 8 && Threat(run, laneX, 15, kLookAhead) == lf::kInfinity;
    }

    // The lane of the nearest rocket pickup ahead, else of the nearest coin.
    std::optional<float> PickupLane(const GameManager& run) const {
        const lf::Vec3 me = run.playerController->transform().position();
        std::optional<float> best;
        float bestDz = kSeekDistance;
        const auto consider = [&](lf::Vec3 at) {
            const float dz = at.z - me.z;
            // Anything 5 or less ahead is left alone, and bestDz shrinks with each find so that
            // the nearest wins. An x of 5.2 becomes lane 4, as 1.3 rounds to 1.
            if (dz > 5 && dz < bestDz && std::abs(at.x) <= 8.5f) {
                bestDz = dz;
                best = std::round(at.x / 4) * 4;
            }
        };
        for (const RocketPickup* pickup : lf::World::Current().FindObjectsOfType<RocketPickup>()) {
            consider(pickup->transform().position());
        }
        // Coins are considered only when no rocket pickup qualifies, so a pickup 79 ahead beats a
        // coin 10 ahead.
        if (!best) {
            for (const CoinController* coin :
                 lf::World::Current().FindObjectsOfType<CoinController>()) {
                consider(coin->transform().position());
            }
        }
        return best;
    }

    void Swipe(float side) {
        const lf::Vec2 centre(lf::Screen::width() * 0.5f, lf::Screen::height() * 0.5f);
        // The sign of side alone sets the direction; the length is always a quarter of the screen
        // width.
        const lf::Vec2 across((side > 0 ? 0.25f : -0.25f) * lf::Screen::width(), 0);
        harness_.platform().input().Swipe(centre, centre + across, 1);
        cooldown_ = kFramesBetweenMoves;
    }

    lf::testing::Harness& harness_;
    float tiredAfter_;
    double startTime_ = 0;
    int lastBalance_ = 0;
    int cooldown_ = 0;
    int stock_ = 0;
    lf::Event<int>::Token coinsToken_ = 0;
    lf::Event<>::Token deathToken_ = 0;
    std::vector<lf::Ref<lf::GameObject>> cars_;
};

TEST(HeadlessBot, CollectsCoinsFiresRocketsAndEventuallyCrashes) {
    // Another run: LANEFIRE_BOT_SEED=N.
    const char* seed = std::getenv("LANEFIRE_BOT_SEED");
    auto recording = std::make_unique<lf::testing::RecordingBackend>();
    // The pointer is moved into the harness below, so this reference is the way to read the
    // recording afterwards.
    const lf::testing::RecordingBackend& sounds = *recording;
    lf::testing::Harness harness(seed ? std::strtoull(seed, nullptr, 10) : 6, 1.0 / 30.0, true,
                                 std::move(recording));
    lf::Preferences::SetInt("firstTime", 1);  // no tutorial in front of the fire button
    content::RegisterScenes();
    lf::Scenes::LoadScene(content::kMainScene);
    harness.Frames(1);
    int swaps = 0;
    const lf::testing::Listening<int> swapped{GameEvents::OnSwitchCharacter(),
                                              [&](int) { ++swaps; }};
    // Tiring at 150 seconds leaves 250 more before Drive gives up, time enough for an undodged car
    // to end the run.
    Bot bot(harness, 150);
    bot.Drive();
    std::printf("bot: %d coins, %d rockets fired, %d cars destroyed, crashed at %.2f s\n",
                bot.coins, bot.rocketsFired, bot.carsDestroyed, bot.deathTime.value_or(-1));
    EXPECT_GT(bot.coins, 0);
    EXPECT_GT(bot.rocketsFired, 0);
    EXPECT_GT(bot.carsDestroyed, 0);
    ASSERT_TRUE(bot.deathTime.has_value());
    EXPECT_EQ(GameManager::Instance()->GameState(), GameState::GameOver);

    // Each effect sounds once at each of its events, none lost to the cap on overlapping plays.
    const Tarvo::SoundManager& effects = *Tarvo::SoundManager::Instance();
    const struct {
        const Tarvo::Sound& sound;
        int events;
    } heard[] = {{effects.hitGold, bot.coins},
                 {effects.pcikup, static_cast<int>(harness.log().Count("Rocket picked up"))},
                 {effects.missle, bot.rocketsFired},
                 {effects.boom, static_cast<int>(harness.log().Count("HIT"))},
                 {effects.switchCharacter, swaps}};
    for (const auto& [sound, events] : heard) {
        // The clip is checked with an assertion that stops the test, because its name is read in
        // the next lines.
        ASSERT_TRUE(sound.clip);
        // Without this check an effect whose event never happened would pass as zero plays for
        // zero events.
        EXPECT_GT(events, 0) << sound.clip->name();
        EXPECT_EQ(sounds.PlaysOf(sound.clip->name()), events) << sound.clip->name();
    }
}

}  // namespace
