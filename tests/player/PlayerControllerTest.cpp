/*
 * Drives the vehicle of a DrivingScene and checks its speed ramp, lane changes, tilt, boost and
 * its refusal of input outside a run. Each test builds its own scene, starts the run where it
 * needs one, injects swipes or keys, then advances simulated time in frames of 1/30 s and reads
 * the controller's fields. The scene's Swipe already runs two frames, so waits after it count from
 * there. Tests that expect a boost first play past the ramp, because a boost is refused while the
 * speed still climbs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "platform/core/Math.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/ParticleSystem.h"
#include "player/DrivingScene.h"

namespace {

using drivingtest::DrivingScene;

// Index 3 is stored before the scene is built and no run is started, so everything read here comes
// from set-up alone. The -1 default makes a missing key fail instead of passing for an index.
TEST(PlayerSetUp, BuildsTheCurrentModelAndRemembersTheFirstCharacterOnce) {
    DrivingScene scene(3);
    PlayerController& player = *scene.player;
    ASSERT_EQ(player.transform().childCount(), 1);
    EXPECT_EQ(player.transform().GetChild(0)->gameObject().name(), "Sunny(Clone)");
    EXPECT_EQ(player.currentSpeed, 5);
    EXPECT_FALSE(player.isParticleActive);
    EXPECT_FALSE(player.particle->gameObject().activeSelf());
    EXPECT_EQ(player.rigid->maxAngularVelocity(), player.maxAngularVelocity);
    EXPECT_EQ(lf::Preferences::GetInt("FirstInstantiatedCharacterIndex", -1), 3);
    EXPECT_TRUE(scene.harness.log().Contains(lf::LogLevel::Info,
                                             "🎉 First instantiated character index saved: 3"));
}

// The speed is linear in time, 30 + 30 * t / 60, which gives 45 after 30 s. The extra 0.1 s of the
// second wait carries the ramp past its end, so the final speed can be compared exactly.
TEST(PlayerRamp, RisesFromThirtyToPlayerSpeedOverSixtySeconds) {
    DrivingScene scene;
    PlayerController& player = *scene.player;
    scene.run->StartGame();
    EXPECT_TRUE(player.isAccelerating);
    EXPECT_NEAR(player.currentSpeed, 30 + 30 * (1.0f / 30) / 60, 1e-4) << "first step at once";
    scene.harness.Seconds(30);
    EXPECT_NEAR(player.currentSpeed, 45, 0.1);
    scene.harness.Seconds(30.1);
    EXPECT_EQ(player.currentSpeed, 60);
    EXPECT_FALSE(player.isAccelerating);
    EXPECT_NEAR(player.rigid->velocity().z, 60, 0.1)
        << "driven along +z (less the ground's friction)";
}

TEST(PlayerRamp, EndsAtTheTargetAsSoonAsTheRunIsNotPlaying) {
    DrivingScene scene;
    PlayerController& player = *scene.player;
    player.StartCoroutine(player.AccelerateToPlayerSpeed());
    EXPECT_EQ(player.currentSpeed, 60) << "started outside Playing, it ends on its first step";
    EXPECT_FALSE(player.isAccelerating);

    // Five seconds in, the ramp stands near 30 + 30 * 5 / 60 = 32.5, so reaching 60 one frame
    // after the game over cannot be ordinary ramp progress.
    scene.run->StartGame();
    scene.harness.Seconds(5);
    ASSERT_LT(player.currentSpeed, 40);
    scene.run->GameOver();
    scene.harness.Frames(1);
    EXPECT_EQ(player.currentSpeed, 60);
    EXPECT_FALSE(player.isAccelerating);
}

// A swipe in pixels from the middle of the screen, the x at which the vehicle must come to rest
// (lanes are 4 apart, the start is at 0) and whether a boost begins.
struct SwipeCase {
    float dx;
    float dy;
    float endX;
    bool boost;
};

// GoogleTest finds this by argument-dependent lookup and prints the pixels of a failing case
// instead of raw bytes, so it has to stay in the namespace of SwipeCase.
void PrintTo(const SwipeCase& c, std::ostream* out) {
    *out << "swipe (" << c.dx << ", " << c.dy << ") px";
}

class PlayerSwipe : public ::testing::TestWithParam<SwipeCase> {};

// The thresholds differ at equality: 135 of 540 pixels is 0.25 and keeps the lane, while 120 of
// 960 is 0.125 and does boost. The boost is read right after the swipe, before it can decay, and x
// half a second later, when the lane change is over.
TEST_P(PlayerSwipe, ChangesLaneAboveTheHorizontalThresholdAndBoostsFromTheVertical) {
    const SwipeCase& c = GetParam();
    DrivingScene scene;
    scene.PlayPastTheRamp();
    scene.Swipe(c.dx, c.dy);
    EXPECT_EQ(scene.player->isSpeedBoostActive, c.boost);
    EXPECT_EQ(scene.player->currentSpeed > 60, c.boost);
    scene.harness.Seconds(0.5);
    EXPECT_NEAR(scene.x(), c.endX, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    AtAndAroundTheThresholds, PlayerSwipe,
    ::testing::Values(SwipeCase{135, 0, 0, false},       // exactly the horizontal threshold
                      SwipeCase{136, 0, 4, false},       // finger to the right: right lane
                      SwipeCase{-136, 0, -4, false},     // finger to the left: left lane
                      SwipeCase{0, 119, 0, false},       // just short of the vertical one
                      SwipeCase{0, 120, 0, true},        // exactly the vertical threshold
                      SwipeCase{0, -120, 0, true},       // downwards boosts as well
                      SwipeCase{-200, 200, -4, true}));  // diagonal: both

// The first two swipes reach 4 and 8, and the third already finds the vehicle at the edge. The
// half second after each lets the change finish, since a swipe during one would start from a
// position between lanes.
TEST(PlayerLanes, StopAtTheOuterLanesAndATiltOnlyStartsInside) {
    DrivingScene scene;
    scene.run->StartGame();
    for (int i = 0; i < 3; ++i) {
        scene.Swipe(200, 0);
        scene.harness.Seconds(0.5);
    }
    EXPECT_NEAR(scene.x(), 8, 1e-4);
    scene.Swipe(200, 0);
    EXPECT_EQ(scene.x(), 8);
    EXPECT_EQ(scene.player->transform().rotation(), lf::IdentityRotation())
        << "no tilt at the edge";
    scene.harness.Seconds(0.5);
    EXPECT_EQ(scene.x(), 8);
}

// Six even steps over 4 units move 2/3 a frame, so the third ends at x = 2 and the new target is 2
// + 4 = 6. Snapping to a lane centre first would give 4 or 8 instead.
TEST(PlayerLanes, ASwipeDuringAHalfDoneChangeRoundsToTheNearestWholeNumber) {
    DrivingScene scene;
    scene.run->StartGame();
    scene.Swipe(200, 0);  // the lane change takes its first step as the finger lifts
    scene.harness.Frames(1);
    scene.input().Swipe({270, 480}, {470, 480}, 1);
    scene.harness.Frames(2);  // it is at its third step of six, x = 2, when this one lifts
    scene.harness.Seconds(0.5);
    EXPECT_NEAR(scene.x(), 6, 1e-4) << "from x = 2, not from a lane centre";
}

TEST(PlayerLanes, TheTiltYawsOutAndComesBackStraight) {
    DrivingScene scene;
    scene.run->StartGame();
    scene.Swipe(200, 0);
    scene.harness.Frames(2);
    EXPECT_GT(lf::Angle(scene.player->transform().rotation(), lf::IdentityRotation()), 5);
    scene.harness.Seconds(0.5);
    EXPECT_EQ(scene.player->transform().rotation(), lf::IdentityRotation());
}

// The 300 pixels are far beyond the 120 that boost after the ramp, so it is the ramp, one second
// into its sixty, that blocks this swipe.
TEST(PlayerBoost, IsRefusedDuringTheRamp) {
    DrivingScene scene;
    scene.run->StartGame();
    scene.harness.Seconds(1);
    scene.Swipe(0, 300);
    EXPECT_FALSE(scene.player->isSpeedBoostActive);
    EXPECT_FALSE(scene.player->isParticleActive);
}

// One frame at 150 per second adds 5, giving 65. The decay starts after 1 s and needs 5 / 15 =
// 0.33 s, so the reads at about 0.93, 1.23 and 1.73 s fall before, during and after it.
TEST(PlayerBoost, DecaysToPlayerSpeedAfterASecondAndHidesTheEffect) {
    DrivingScene scene;
    PlayerController& player = *scene.player;
    scene.PlayPastTheRamp();
    scene.Swipe(0, 300);
    EXPECT_NEAR(player.currentSpeed, 65, 1e-3) << "150 per second for one frame";
    EXPECT_TRUE(player.particle->gameObject().activeSelf());
    scene.harness.Frames(1);
    EXPECT_GT(player.particle->particleCount(), 0) << "the speed lines stream";
    scene.harness.Seconds(0.9);
    EXPECT_NEAR(player.currentSpeed, 65, 1e-3) << "the decay waits a second";
    scene.harness.Seconds(0.3);
    EXPECT_LT(player.currentSpeed, 65);
    scene.harness.Seconds(0.5);
    EXPECT_EQ(player.currentSpeed, 60) << "15 per second, down to the floor exactly";
    EXPECT_FALSE(player.isSpeedBoostActive);
    EXPECT_FALSE(player.particle->gameObject().activeSelf());
}

class PlayerBoostKey : public ::testing::TestWithParam<lf::Key> {};

// Without the key the speed would be back at 60 about 1.33 s after the swipe, so 65 after three
// seconds shows the hold. The key goes down before the swipe so that it is held when the decay
// would begin.
TEST_P(PlayerBoostKey, HoldsTheBoostedSpeedWhileDown) {
    DrivingScene scene;
    PlayerController& player = *scene.player;
    scene.PlayPastTheRamp();
    scene.input().KeyDown(GetParam());
    scene.Swipe(0, 300);
    scene.harness.Seconds(3);
    EXPECT_NEAR(player.currentSpeed, 65, 1e-3);
    scene.input().KeyUp(GetParam());
    scene.harness.Seconds(1);
    EXPECT_EQ(player.currentSpeed, 60);
}

INSTANTIATE_TEST_SUITE_P(UpArrowAndW, PlayerBoostKey,
                         ::testing::Values(lf::Key::UpArrow, lf::Key::W));

TEST(PlayerInput, IsIgnoredOutsidePlaying) {
    DrivingScene scene;
    scene.Swipe(200, 300);
    scene.harness.Seconds(0.5);
    EXPECT_EQ(scene.x(), 0);
    EXPECT_EQ(scene.player->xDistance, 0) << "not even read";
    EXPECT_NEAR(scene.player->rigid->velocity().z, 0, 1e-4);
}

}  // namespace
