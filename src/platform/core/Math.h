#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace lf {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

// The world is left-handed: +x right, +y up, +z forward. A positive yaw turns +z toward +x,
// a positive pitch turns +z toward -y.
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};

inline Quat IdentityRotation() {
    return Quat(1, 0, 0, 0);
}

// Rotation of `degrees` about `axis` (any length but zero).
Quat AngleAxis(float degrees, Vec3 axis);
// Euler angles in degrees (x pitch, y yaw, z roll), applied z, then x, then y.
Quat EulerRotation(Vec3 degrees);
// The inverse of EulerRotation, each angle in [0, 360).
Vec3 EulerAngles(Quat rotation);

float Clamp(float value, float low, float high);
float Clamp01(float value);
float Lerp(float from, float to, float t);
// Rounds to the nearest whole number, halves going to the even neighbour.
float RoundToEven(float value);
// Wraps an angle in degrees into [0, 360).
float WrapDegrees(float degrees);

}  // namespace lf
