/*
 * Checks the maths helpers against values that can be worked out by hand: rotations, angles,
 * rounding, damping and small scalar functions. Tables of cases feed the parameterised tests,
 * while the others call the functions directly. Vectors are compared through ExpectNear and
 * rotations mostly by the angle between them, so that float error and the sign of a quaternion do
 * not matter.
 */
#include <gtest/gtest.h>

#include "platform/core/Math.h"

namespace lf {
namespace {

// Compares axis by axis, so the tolerance bounds each component rather than the distance between
// the points.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct LookCase {
    Vec3 forward;
    Vec3 up;
    Vec3 upAfter;  // where +y points after the rotation
};

class LookRotationTest : public ::testing::TestWithParam<LookCase> {};

TEST_P(LookRotationTest, TurnsForwardThereAndKeepsUpUpright) {
    const LookCase& c = GetParam();
    const Quat rotation = LookRotation(c.forward, c.up);
    // The wanted direction need not have unit length, as in the case {0, 0, -3}, so it is
    // normalised before comparing.
    ExpectNear(rotation * kForward, Normalized(c.forward));
    ExpectNear(rotation * kUp, c.upAfter);
}

// Looking 45 degrees down along {0, -1, 1} tips the up axis forward to {0, 0.7071, 0.7071}. In the
// last case forward and up are parallel, so up gives no hint about roll, and the result must still
// be a definite rotation.
INSTANTIATE_TEST_SUITE_P(Cases, LookRotationTest,
                         ::testing::Values(LookCase{{0, 0, 1}, kUp, kUp},
                                           LookCase{{1, 0, 0}, kUp, kUp},
                                           LookCase{{0, 0, -3}, kUp, kUp},
                                           LookCase{{0, -1, 1}, kUp, {0, 0.70711f, 0.70711f}},
                                           LookCase{{-1, 0, 0}, {0, 0, 1}, {0, 0, 1}},
                                           // straight up, as a pitch of -90 degrees
                                           LookCase{{0, 1, 0}, kUp, {0, 0, -1}}));

TEST(Rotations, BlendsAndAnglesTakeTheShortWayRound) {
    const Quat straight = IdentityRotation();
    const Quat tilted = EulerRotation({0, 15, 0});
    EXPECT_NEAR(Angle(Nlerp(straight, tilted, 0.5f), EulerRotation({0, 7.5f, 0})), 0.0f, 0.05f);
    EXPECT_NEAR(
        Angle(Slerp(straight, EulerRotation({0, 120, 0}), 0.25f), EulerRotation({0, 30, 0})), 0.0f,
        0.05f);
    // The same rotation written with the opposite sign is no turn at all.
    EXPECT_NEAR(Angle(Nlerp(tilted, -tilted, 0.5f), tilted), 0.0f, 0.05f);
    // A blend factor above 1 is clamped: 2.0 gives the 15 degree turn itself, not 30.
    EXPECT_NEAR(Angle(Slerp(straight, tilted, 2.0f), tilted), 0.0f, 0.05f);
    // A turn of 270 degrees one way is 90 the other way, and Angle reports the smaller.
    EXPECT_NEAR(Angle(straight, EulerRotation({0, 270, 0})), 90.0f, 0.05f);
    EXPECT_NEAR(Angle(Vec3(1, 0, 0), Vec3(0, 0, 1)), 90.0f, 1e-3f);
    EXPECT_NEAR(Angle(Vec3(1, 1, 0), Vec3(-2, -2, 0)), 180.0f, 1e-2f);
    // A zero vector has no direction; the answer is 0 rather than NaN.
    EXPECT_EQ(Angle(Vec3(0, 0, 0), Vec3(0, 0, 1)), 0.0f);
}

struct RoundCase {
    float value;
    float rounded;
};

class RoundToEvenTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundToEvenTest, SendsHalvesToTheEvenNeighbour) {
    EXPECT_EQ(RoundToEven(GetParam().value), GetParam().rounded);
}

// Exact halves go to the even side, so 0.5 gives 0 but 1.5 gives 2, on the negative side too;
// other values go to the nearest whole number.
INSTANTIATE_TEST_SUITE_P(Cases, RoundToEvenTest,
                         ::testing::Values(RoundCase{0.5f, 0}, RoundCase{1.5f, 2},
                                           RoundCase{2.5f, 2}, RoundCase{-0.5f, 0},
                                           RoundCase{-1.5f, -2}, RoundCase{7.5f, 8},
                                           RoundCase{2.49f, 2}, RoundCase{-3.51f, -4}));

TEST(SmoothDamp, SettlesOnTheTargetWithoutOvershootingIt) {
    float position = 0;
    float velocity = 0;
    position = SmoothDamp(position, 10, velocity, 0.1f, 1.0f / 30.0f);
    // One frame of the spring: omega 20, x 2/3, so 10 × (1 - (1 + 2/3) e) with e its decay.
    const float x = 2.0f / 3.0f;
    // With x = 2/3 the divisor is about 1.950 and the decay about 0.513, so the first step should
    // land near 1.45.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    EXPECT_NEAR(position, 10.0f * (1.0f - (1.0f + x) * decay), 1e-4f);
    // Tracks the peak over 60 more frames, because an overshoot that later settled would not show
    // in the final position.
    float highest = position;
    for (int i = 0; i < 60; ++i) {
        position = SmoothDamp(position, 10, velocity, 0.1f, 1.0f / 30.0f);
        highest = std::max(highest, position);
    }
    EXPECT_LE(highest, 10.0f);
    EXPECT_NEAR(position, 10.0f, 1e-3f);

    // Carries the velocity from call to call, as SmoothDamp updates it by reference; starting each
    // call from zero would lose the motion built up so far.
    Vec3 spring{0, 0, 0};
    Vec3 at{0, 0, 0};
    // 90 frames of 1/30 s are 3 s, six times the smoothing time, hence the looser tolerance.
    for (int i = 0; i < 90; ++i) at = SmoothDamp(at, {0, 4, 30}, spring, 0.5f, 1.0f / 30.0f);
    ExpectNear(at, {0, 4, 30}, 0.05f);
}

TEST(Scalars, SignApproximatelyAndNormalised) {
    EXPECT_EQ(Sign(-0.1f), -1.0f);
    // Zero counts as positive, so Sign returns 1 or -1 here and not 0.
    EXPECT_EQ(Sign(0.0f), 1.0f);
    EXPECT_EQ(Sign(3.0f), 1.0f);
    EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(Approximately(0.0f, 0.0f));
    EXPECT_FALSE(Approximately(1.0f, 1.001f));
    // Near zero the tolerance is tiny, so even 1e-30 differs from 0.
    EXPECT_FALSE(Approximately(0.0f, 1e-30f));
    ExpectNear(Normalized({0, 3, 4}), {0, 0.6f, 0.8f});
    // A vector this short becomes zero instead of being stretched to unit length.
    ExpectNear(Normalized({0, 0, 1e-6f}), {0, 0, 0});
}

}  // namespace
}  // namespace lf
