/*
 * Rotation, blending, damping and projection helpers built on GLM for a left-handed world. The
 * functions keep no state of their own; the speed of a damped move lives with the caller, who
 * passes it in again on the next call. Angles come in and go out in degrees and become radians
 * just around the trigonometry. The rotation blends clamp their factor and renormalise the result,
 * so rounding does not build up when it is fed back in.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lf {

Quat AngleAxis(float degrees, Vec3 axis) {
    return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    if (glm::dot(forward, forward) < 1e-12f) return IdentityRotation();
    const Vec3 z = glm::normalize(forward);
    // `up` need not be perpendicular to `forward`: x is taken square to both, and y is rebuilt
    // below from z and x.
    Vec3 x = glm::cross(up, z);
    if (glm::dot(x, x) < 1e-12f) {
        // `up` is parallel to `forward`, so it gives no roll: keep +x level, as a pitch would.
        Vec3 level = glm::cross(z, kRight);
        // Here `forward` runs along +x or -x, so the cross product with kRight vanished and kUp
        // serves instead.
        if (glm::dot(level, level) < 1e-6f) level = kUp;
        x = glm::cross(level, z);
    }
    x = glm::normalize(x);
    const Vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Quat Nlerp(Quat from, Quat to, float t) {
    t = Clamp01(t);
    // q and -q are the same rotation. Flipping one side takes the shorter arc and, for unit
    // inputs, keeps the blend from shrinking to zero length before it is normalised.
    if (glm::dot(from, to) < 0.0f) to = -to;
    return glm::normalize(from * (1.0f - t) + to * t);
}

Quat Slerp(Quat from, Quat to, float t) {
    return glm::normalize(glm::slerp(from, to, Clamp01(t)));
}

float Angle(Vec3 from, Vec3 to) {
    const float lengths = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (lengths < 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1, where acos would return NaN.
    return std::acos(std::clamp(glm::dot(from, to) / lengths, -1.0f, 1.0f)) * kRad2Deg;
}

float Angle(Quat from, Quat to) {
    // The dot product gives the cosine of half the turn, and the absolute value treats q and -q
    // alike. A quarter turn gives 0.7071, so acos yields 45 degrees, doubled to 90.
    const float cosHalf =
        std::min(std::abs(glm::dot(glm::normalize(from), glm::normalize(to))), 1.0f);
    return 2.0f * std::acos(cosHalf) * kRad2Deg;
}

Quat EulerRotation(Vec3 degrees) {
    return AngleAxis(degrees.y, kUp) * AngleAxis(degrees.x, kRight) *
           AngleAxis(degrees.z, kForward);
}

Vec3 EulerAngles(Quat rotation) {
    // m is Ry * Rx * Rz; glm matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    const float m12 = m[2][1];
    const float sinPitch = std::clamp(-m12, -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw;
    float roll;
    // Both atan2 calls rely on a common factor cos(pitch), which cancels while it is above zero.
    // It fades out within about 0.26 degrees of vertical, where this limit switches to the other
    // branch.
    if (std::abs(sinPitch) < 0.99999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: yaw and roll share one axis, so roll is taken as 0.
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0.0f;
    }
    return {WrapDegrees(pitch * kRad2Deg), WrapDegrees(yaw * kRad2Deg),
            WrapDegrees(roll * kRad2Deg)};
}

float Clamp(float value, float low, float high) {
    // `low` must not be above `high`; std::clamp is undefined for such a range.
    return std::clamp(value, low, high);
}
float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}
float Lerp(float from, float to, float t) {
    return from + (to - from) * Clamp01(t);
}

Vec3 Lerp(Vec3 from, Vec3 to, float t) {
    return from + (to - from) * Clamp01(t);
}

float Sign(float value) {
    return value >= 0.0f ? 1.0f : -1.0f;
}

bool Approximately(float a, float b) {
    // The comparison below is strict, so without this floor two zeros would not count as equal.
    const float tiny = std::numeric_limits<float>::denorm_min() * 8.0f;
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), tiny);
}

Vec3 Normalized(Vec3 v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : Vec3(0.0f);
}

namespace {
// The common game-engine form: an exact critically damped spring, with exp(-x)
// replaced by a cheap rational fit.
struct Spring {
    float omega;
    float decay;
    Spring(float smoothTime, float deltaTime) {
        omega = 2.0f / std::max(0.0001f, smoothTime);
        const float x = omega * deltaTime;
        // For smoothTime 0.5 and deltaTime 0.1, omega is 4 and x is 0.4, so decay is 1 / 1.49184 =
        // 0.6703, close to exp(-0.4).
        decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    }
};
}  // namespace

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    const Spring spring(smoothTime, deltaTime);
    const float change = current - target;
    // From 0 toward 10 at rest, with omega 4, deltaTime 0.1 and decay 0.6703: temp is -4, velocity
    // becomes 10.7 and output 10 - 14 * 0.6703 = 0.62.
    const float temp = (velocity + spring.omega * change) * deltaTime;
    velocity = (velocity - spring.omega * temp) * spring.decay;
    float output = target + (change + temp) * spring.decay;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime) {
    const Spring spring(smoothTime, deltaTime);
    const Vec3 change = current - target;
    const Vec3 temp = (velocity + spring.omega * change) * deltaTime;
    velocity = (velocity - spring.omega * temp) * spring.decay;
    Vec3 output = target + (change + temp) * spring.decay;
    // The vector form of the overshoot test: a positive dot product means the output lies beyond
    // the plane through the target that faces the start.
    if (glm::dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = Vec3(0.0f);
    }
    return output;
}

Mat4 PerspectiveMatrix(float fieldOfViewDegrees, float aspect, float near, float far) {
    return glm::perspectiveLH_NO(fieldOfViewDegrees * kDeg2Rad, aspect, near, far);
}

Mat4 OrthographicMatrix(float halfHeight, float aspect, float near, float far) {
    const float halfWidth = halfHeight * aspect;
    return glm::orthoLH_NO(-halfWidth, halfWidth, -halfHeight, halfHeight, near, far);
}

float RoundToEven(float value) {
    return std::nearbyint(value);
}

float WrapDegrees(float degrees) {
    // fmod keeps the sign of its input: -30 stays -30 and becomes 330 below, while 750 gives 30.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // fmod of a tiny negative can land exactly on 360 after the addition.
    if (wrapped >= 360.0f) wrapped -= 360.0f;
    return wrapped;
}

}  // namespace lf
