#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>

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

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

inline Quat IdentityRotation() {
    return Quat(1, 0, 0, 0);
}

// A half line from `origin` along the unit vector `direction`.
struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};
};

// Rotation of `degrees` about `axis` (any length but zero).
Quat AngleAxis(float degrees, Vec3 axis);
// The rotation that turns +z toward `forward` and keeps +y as close to `up` as it can;
// no rotation when `forward` is zero.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);
// Normalised linear blend along the shorter way round, t clamped to 0..1.
Quat Nlerp(Quat from, Quat to, float t);
// Spherical blend along the shorter way round, t clamped to 0..1.
Quat Slerp(Quat from, Quat to, float t);
// Degrees between two directions, 0..180; 0 when either is zero.
float Angle(Vec3 from, Vec3 to);
// Degrees of the turn from one rotation to the other, 0..180.
float Angle(Quat from, Quat to);
// Euler angles in degrees (x pitch, y yaw, z roll), applied z, then x, then y.
Quat EulerRotation(Vec3 degrees);
// The inverse of EulerRotation, each angle in [0, 360).
Vec3 EulerAngles(Quat rotation);

float Clamp(float value, float low, float high);
float Clamp01(float value);
float Lerp(float from, float to, float t);
Vec3 Lerp(Vec3 from, Vec3 to, float t);
// 1 for zero and above, -1 below.
float Sign(float value);
// Equal within a few ulps near zero, or a millionth of their size.
bool Approximately(float a, float b);
// The unit vector along `v`, or zero when its length is 1e-5 or less.
Vec3 Normalized(Vec3 v);
// Moves `current` toward `target` like a critically damped spring that settles in about
// `smoothTime` seconds, with no speed limit; `velocity` carries the spring from call to call.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime);
// Left-handed projections (camera looking along +z), depth mapped to -1..1.
Mat4 PerspectiveMatrix(float fieldOfViewDegrees, float aspect, float near, float far);
Mat4 OrthographicMatrix(float halfHeight, float aspect, float near, float far);
// Rounds to the nearest whole number, halves going to the even neighbour.
float RoundToEven(float value);
// Wraps an angle in degrees into [0, 360).
float WrapDegrees(float degrees);

}  // namespace lf
