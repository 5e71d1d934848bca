#include <gtest/gtest.h>

#include <ostream>

#include "app/Autopilot.h"
#include "content/Scene.h"
#include "platform/core/Object.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/prefs/Preferences.h"
#include "platform/tween/Tweens.h"
#include "run/GameManager.h"
#include "support/Harness.h"

namespace {

// What every later frame pays for: the objects, the running tweens and the behaviours that the
// start step looks at.
struct Census {
    std::size_t objects = 0;
    std::size_t tweens = 0;
    std::size_t pendingStarts = 0;

    bool operator==(const Census&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Census& c) {
        return out << c.objects << " objects, " << c.tweens << " tweens, " << c.pendingStarts
                   << " pending starts";
    }
};

Census Take() {
    return {lf::World::Current().ObjectCount(), lf::Tweens::Current().ActiveCount(),
            lf::World::Current().PendingStartCount()};
}

// Most runs end in a crash; one that outlasts this is ended with a game over, and the autopilot
// leaves its screen as after a crash.
constexpr double kLongestRun = 120;

// The real scene played by the autopilot, which restarts from every game-over screen, or
// revives on the given share of them; the census is taken on the frame after each restart's
// scene load.
std::vector<Census> CensusAfterEachRestart(double reviveShare, int restarts) {
    lf::testing::Harness harness(3, 1.0 / 30.0, true);
    lf::Preferences::SetInt("firstTime", 1);
    content::RegisterScenes();
    lf::Scenes::LoadScene(content::kMainScene);
    harness.Frames(1);
    lf::app::Autopilot autopilot(harness.engine(), harness.platform().input(), reviveShare);
    GameManager::Instance()->StartGame();

    std::vector<Census> census;
    lf::Ref<GameManager> run = GameManager::Instance();
    double runStartedAt = lf::Time::time();
    const double giveUpAt = lf::Time::time() + 3 * kLongestRun * restarts;
    while (static_cast<int>(census.size()) < restarts && lf::Time::time() < giveUpAt) {
        harness.Frames(1);
        if (GameManager::Instance() != run.get()) {
            run = GameManager::Instance();
            harness.Frames(1);
            census.push_back(Take());
            runStartedAt = lf::Time::time();
        } else if (run->GameState() == GameState::Playing &&
                   lf::Time::time() - runStartedAt > kLongestRun) {
            run->GameOver();
            runStartedAt = lf::Time::time();
        }
    }
    if (reviveShare > 0) {
        EXPECT_GT(autopilot.revivals(), 0);
    }
    return census;
}

class Restarts : public ::testing::TestWithParam<double> {};

TEST_P(Restarts, LeaveNoObjectTweenOrPendingStartBehind) {
    constexpr int kRestarts = 20;
    const std::vector<Census> census = CensusAfterEachRestart(GetParam(), kRestarts);
    ASSERT_EQ(census.size(), static_cast<std::size_t>(kRestarts));
    EXPECT_EQ(census.back(), census.front());
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutRevivals, Restarts, ::testing::Values(0.0, 0.5));

}  // namespace
