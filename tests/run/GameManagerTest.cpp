/*
 * Checks the run controller's life cycle: state changes and their announcements, scoring over
 * time, revival, the delayed restart and the log lines of the game events. Most tests load the
 * full scene, call the controller's methods directly and advance simulated time; the others need
 * only a bare scene or just the harness. The expected scores follow from one point for each full
 * half second of play.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/physics/Physics.h"
#include "run/GameEvents.h"
#include "run/RunFixture.h"
#include "support/Listening.h"

namespace {

using runtest::RealScene;

// The two states passed to the listener, and the one the manager itself reports during the call,
// which shows whether it is updated before the announcement.
struct Change {
    GameState now;
    GameState old;
    GameState seen;
};

// The second GameOver finds the state unchanged and stays silent, yet it still raises the game
// count. Two changes and a count of 2 therefore measure different things.
TEST(GameManager, StateChangesAreAnnouncedOnceWithNewStateFirst) {
    std::vector<Change> changes;
    RealScene scene;
    GameManager& manager = scene.manager();
    EXPECT_EQ(manager.GameState(), GameState::Prepare);
    const lf::testing::Listening listening(
        GameManager::GameStateChanged(), [&](GameState now, GameState old) {
            changes.push_back({now, old, GameManager::Instance()->GameState()});
        });
    manager.StartGame();
    manager.GameOver();
    manager.GameOver();
    ASSERT_EQ(changes.size(), 2u) << "a write of the current state raises nothing";
    EXPECT_EQ(changes[0].now, GameState::Playing);
    EXPECT_EQ(changes[0].old, GameState::Prepare);
    EXPECT_EQ(changes[0].seen, GameState::Playing) << "listeners see the new state";
    EXPECT_EQ(changes[1].now, GameState::GameOver);
    EXPECT_EQ(changes[1].old, GameState::Playing);
    EXPECT_EQ(GameManager::GameCount(), 2) << "every GameOver call counts, from 0 in this engine";
}

TEST(GameManager, WithoutThemesItStaysInPrepareAndLaysNoRoad) {
    lf::testing::Harness harness(1, 1.0 / 30.0, true);
    // A marker value set before the scene loads; finding it unchanged afterwards shows that the
    // preparation was skipped.
    lf::Physics::SetGravity({0, -10, 0});
    harness.LoadScene("Bare", [] {
        lf::GameObject::Create("Score").AddComponent<Tarvo::ScoreManager>();
        lf::GameObject::Create("GameManager").AddComponent<GameManager>();
    });
    EXPECT_TRUE(harness.log().Contains(
        lf::LogLevel::Error, "No path-tree/rock mappings assigned to pathTreeRockMappings array!"));
    EXPECT_EQ(GameManager::Instance()->GameState(), GameState::Prepare);
    EXPECT_EQ(GameManager::Instance()->transform().childCount(), 0);
    EXPECT_EQ(lf::Physics::gravity().y, -10) << "PrepareGame did not run";
}

// In 1.4 s two half seconds are complete, and the started third earns nothing. The two seconds
// after the game over show that scoring has stopped.
TEST(GameManager, ARunThatEndsAfterOnePointFourSecondsHasTwoPoints) {
    RealScene scene;
    scene.manager().StartGame();
    scene.harness.Seconds(1.4);
    scene.manager().GameOver();
    scene.harness.Seconds(2);
    EXPECT_EQ(Tarvo::ScoreManager::Instance()->Score(), 2);
}

// 2.1 s of play give 4 points, the second spent dead adds none, and 0.55 s after the revival
// completes one more half second, making 5.
TEST(GameManager, RevivalKeepsTheScoreAndPlaysOn) {
    RealScene scene;
    scene.RemoveAdvertController();
    scene.manager().StartGame();
    scene.harness.Seconds(2.1);
    scene.manager().GameOver();
    scene.harness.Seconds(1);
    ASSERT_EQ(Tarvo::ScoreManager::Instance()->Score(), 4);
    scene.manager().RevivePlayer();
    EXPECT_EQ(scene.manager().GameState(), GameState::Playing);
    scene.harness.Seconds(0.55);
    EXPECT_EQ(Tarvo::ScoreManager::Instance()->Score(), 5);
}

// The reads at 0.15 and 0.25 s lie on either side of the 0.2 s delay. The old pointer is only
// compared after the reload, not followed, because its scene has ended. The score must be 0
// although the first run had lasted long enough for 4 points.
TEST(GameManager, RestartReloadsAfterTheDelayStraightIntoPlayWithScoreZero) {
    RealScene scene;
    GameManager* first = &scene.manager();
    first->StartGame();
    scene.harness.Seconds(2.1);
    first->RestartGame(0.2f);
    scene.harness.Seconds(0.15);
    EXPECT_EQ(GameManager::Instance(), first) << "not before the delay";
    scene.harness.Seconds(0.1);
    GameManager* second = GameManager::Instance();
    ASSERT_NE(second, first);
    EXPECT_EQ(second->GameState(), GameState::Playing);
    EXPECT_EQ(Tarvo::ScoreManager::Instance()->Score(), 0);
    EXPECT_EQ(scene.Tiles().size(), static_cast<std::size_t>(second->initialPathNumber + 1));
    // A restart request that was still pending would send this preparation straight into play
    // again, as it did after the reload.
    second->GameOver();
    second->PrepareGame();
    EXPECT_EQ(second->GameState(), GameState::Prepare) << "the restart was consumed";
}

// No scene is loaded, so the relays work without a run controller. HandleDeath gets no listener
// from this test and only has to return.
TEST(GameEvents, RelaysWithTheirLogLines) {
    std::vector<int> switched;
    int fills = 0;
    lf::testing::Harness harness;
    const lf::testing::Listening fill(GameEvents::OnCompleteFill(), [&] { ++fills; });
    const lf::testing::Listening swap(GameEvents::OnSwitchCharacter(),
                                      [&](int index) { switched.push_back(index); });
    GameEvents::HandleCompleteFill();
    GameEvents::HandleSwitchCharacter(3);
    GameEvents::HandleDeath();
    EXPECT_EQ(fills, 1);
    EXPECT_EQ(switched, std::vector<int>{3});
    EXPECT_TRUE(harness.log().Contains("✅ GameEvents.HandleCompleteFill() called"));
    EXPECT_TRUE(harness.log().Contains("🔄 GameEvents.HandleSwitchCharacter(3) called"));
}

}  // namespace
