#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

namespace lf {

Quat AngleAxis(float degrees, Vec3 axis) {
    return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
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
    return std::clamp(value, low, high);
}
float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}
float Lerp(float from, float to, float t) {
    return from + (to - from) * Clamp01(t);
}

float RoundToEven(float value) {
    return std::nearbyint(value);
}

float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // fmod of a tiny negative can land exactly on 360 after the addition.
    if (wrapped >= 360.0f) wrapped -= 360.0f;
    return wrapped;
}

}  // namespace lf
