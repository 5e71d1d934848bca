#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace lf {

struct BodyState;

enum class ForceKind {
    Force,           // newtons, over the next step
    Acceleration,    // over the next step, whatever the mass
    Impulse,         // all at once at the next step
    VelocityChange,  // all at once at the next step, whatever the mass
};

// Motion locks along and about the world axes.
enum class MotionLocks : unsigned {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr MotionLocks operator|(MotionLocks a, MotionLocks b) {
    return MotionLocks(unsigned(a) | unsigned(b));
}
constexpr bool HasAny(MotionLocks set, MotionLocks flags) {
    return (unsigned(set) & unsigned(flags)) != 0;
}

// A physics body. Dynamic bodies move under forces, contacts and gravity and write their pose
// back to the transform after each step; kinematic ones move only when code moves them. A
// transform set by code is taken over before the next step (a teleport).
class Rigidbody final : public Component {
  public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const;
    void SetMass(float mass);
    bool isKinematic() const;
    void SetKinematic(bool kinematic);
    bool useGravity() const;
    void SetUseGravity(bool useGravity);
    float angularDrag() const;
    void SetAngularDrag(float angularDrag);

    Vec3 velocity() const;
    // Locked components are dropped.
    void SetVelocity(Vec3 velocity);
    // Radians per second about the world axes.
    Vec3 angularVelocity() const;
    void SetAngularVelocity(Vec3 velocity);
    // Radians per second; every step holds the spin to it.
    float maxAngularVelocity() const;
    void SetMaxAngularVelocity(float limit);

    MotionLocks constraints() const;
    // Takes effect at once, and may be changed at any time; None frees all.
    void SetConstraints(MotionLocks constraints);

    // In the object's own frame. Follows the colliders (by volume) until it is set.
    Vec3 centerOfMass() const;
    void SetCenterOfMass(Vec3 local);
    void ResetCenterOfMass();

    // The pose as the physics has it (it may lag a transform set since the last step).
    Vec3 position() const;
    Quat rotation() const;
    // Moves the body there in the next step; a kinematic body sweeps there and pushes
    // dynamic bodies on its way.
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);

    void AddForce(Vec3 force, ForceKind mode = ForceKind::Force);
    void AddTorque(Vec3 torque, ForceKind mode = ForceKind::Force);

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    void PropertiesChanged();

    std::unique_ptr<BodyState> state_;
};

}  // namespace lf
