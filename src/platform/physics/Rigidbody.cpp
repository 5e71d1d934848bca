/*
 * Holds a body's settings, its pending forces and its move targets in one BodyState, next to the
 * Bullet body itself. Velocities and motion locks go straight to the Bullet body, while mass,
 * damping, gravity, kinematic and centre of mass changes are stored and then announced to the
 * current PhysicsWorld through PropertiesChanged(). Forces, torques and move targets only collect
 * in the state, with no call to the world. Enabling the component announces the whole body, so
 * settings made while it was inactive are not lost.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletState.h"
#include "platform/physics/Physics.h"

namespace lf {

namespace {
// Gives 0 for a locked axis and 1 for a free one, to be multiplied into a vector: with
// FreezePositionY the result is (1, 0, 1), which turns a velocity of (3, 5, 2) into (3, 0, 2).
Vec3 Free(MotionLocks locks, MotionLocks x, MotionLocks y, MotionLocks z) {
    return {HasAny(locks, x) ? 0.0f : 1.0f, HasAny(locks, y) ? 0.0f : 1.0f,
            HasAny(locks, z) ? 0.0f : 1.0f};
}
Vec3 LinearFreedom(MotionLocks locks) {
    using C = MotionLocks;
    return Free(locks, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ);
}
Vec3 AngularFreedom(MotionLocks locks) {
    using C = MotionLocks;
    return Free(locks, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ);
}
}  // namespace

Rigidbody::Rigidbody() : state_(std::make_unique<BodyState>()) {
    // Bullet would otherwise put a resting body to sleep, and setting a velocity does not wake it.
    state_->body.setActivationState(DISABLE_DEACTIVATION);
}

Rigidbody::~Rigidbody() = default;

float Rigidbody::mass() const {
    return state_->mass;
}
void Rigidbody::SetMass(float mass) {
    // Bullet takes a mass of zero to mean a static body, so zero and negative masses become 1e-7.
    state_->mass = std::max(mass, 1e-7f);
    PropertiesChanged();
}
bool Rigidbody::isKinematic() const {
    return state_->kinematic;
}
void Rigidbody::SetKinematic(bool kinematic) {
    if (state_->kinematic == kinematic) return;
    state_->kinematic = kinematic;
    PropertiesChanged();
}
bool Rigidbody::useGravity() const {
    return state_->gravity;
}
void Rigidbody::SetUseGravity(bool useGravity) {
    if (state_->gravity == useGravity) return;
    state_->gravity = useGravity;
    PropertiesChanged();
}
float Rigidbody::angularDrag() const {
    return state_->angularDrag;
}
void Rigidbody::SetAngularDrag(float angularDrag) {
    state_->angularDrag = std::max(angularDrag, 0.0f);
    PropertiesChanged();
}

Vec3 Rigidbody::velocity() const {
    return FromBullet(state_->body.getLinearVelocity());
}
void Rigidbody::SetVelocity(Vec3 velocity) {
    // Bullet's velocity setter ignores the locks.
    state_->body.setLinearVelocity(ToBullet(velocity * LinearFreedom(state_->constraints)));
}
Vec3 Rigidbody::angularVelocity() const {
    return FromBullet(state_->body.getAngularVelocity());
}
void Rigidbody::SetAngularVelocity(Vec3 velocity) {
    state_->body.setAngularVelocity(ToBullet(velocity * AngularFreedom(state_->constraints)));
}
float Rigidbody::maxAngularVelocity() const {
    return state_->maxAngularVelocity;
}
void Rigidbody::SetMaxAngularVelocity(float limit) {
    // Only stored: a spin already above the new limit is not cut here.
    state_->maxAngularVelocity = std::max(limit, 0.0f);
}

MotionLocks Rigidbody::constraints() const {
    return state_->constraints;
}
void Rigidbody::SetConstraints(MotionLocks constraints) {
    BodyState& s = *state_;
    s.constraints = constraints;
    const Vec3 linear = LinearFreedom(constraints);
    const Vec3 angular = AngularFreedom(constraints);
    // The factors stop later forces and contacts from adding motion on locked axes, but leave the
    // present velocities alone, so those are masked as well.
    s.body.setLinearFactor(ToBullet(linear));
    s.body.setAngularFactor(ToBullet(angular));
    s.body.setLinearVelocity(ToBullet(velocity() * linear));
    s.body.setAngularVelocity(ToBullet(angularVelocity() * angular));
}

Vec3 Rigidbody::centerOfMass() const {
    return state_->centerOfMass;
}
void Rigidbody::SetCenterOfMass(Vec3 local) {
    state_->centerOfMassSet = true;
    state_->centerOfMass = local;
    PropertiesChanged();
}
void Rigidbody::ResetCenterOfMass() {
    // Clears only the flag; this call itself leaves the old centre in the state.
    state_->centerOfMassSet = false;
    PropertiesChanged();
}

Vec3 Rigidbody::position() const {
    if (!state_->inWorld) return transform().position();
    const btTransform& frame = state_->body.getWorldTransform();
    // Bullet places a body's origin at its centre of mass, so the rotated offset is taken off
    // again. With a centre of (0, 1, 0), a quarter turn about z and a Bullet origin of (5, 3, 0),
    // the offset becomes (-1, 0, 0) and the object is at (6, 3, 0).
    return FromBullet(frame.getOrigin() - frame.getBasis() * ToBullet(state_->centerOfMass));
}
Quat Rigidbody::rotation() const {
    if (!state_->inWorld) return transform().rotation();
    return FromBullet(state_->body.getWorldTransform().getRotation());
}
void Rigidbody::MovePosition(Vec3 position) {
    // Position and rotation have separate flags, so either can be requested alone; a repeated call
    // replaces the earlier target.
    state_->hasMovePosition = true;
    state_->movePosition = position;
}
void Rigidbody::MoveRotation(Quat rotation) {
    state_->hasMoveRotation = true;
    state_->moveRotation = glm::normalize(rotation);
}

void Rigidbody::AddForce(Vec3 force, ForceKind mode) {
    BodyState& s = *state_;
    switch (mode) {
        case ForceKind::Force:
            s.force += force;
            break;
        case ForceKind::Acceleration:
            // Scaled by the mass at the time of the call: at mass 2, an acceleration of 3 adds a
            // force of 6, and a later SetMass() does not rescale it.
            s.force += force * s.mass;
            break;
        case ForceKind::Impulse:
            s.impulse += force;
            break;
        case ForceKind::VelocityChange:
            s.impulse += force * s.mass;
            break;
    }
}
void Rigidbody::AddTorque(Vec3 torque, ForceKind mode) {
    BodyState& s = *state_;
    switch (mode) {
        case ForceKind::Force:
            s.torque += torque;
            break;
        case ForceKind::Impulse:
            s.angularImpulse += torque;
            break;
        case ForceKind::Acceleration:
            // Inertia can differ by axis, so no single factor like the mass would do; the change
            // of spin is summed instead. At a step of 0.02 s, 10 rad/s² adds 0.2 rad/s.
            s.spinChange += torque * Time::fixedDeltaTime();
            break;
        case ForceKind::VelocityChange:
            s.spinChange += torque;
            break;
    }
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld::Exists()) PhysicsWorld::Current().BodyChanged(*this);
}
void Rigidbody::OnDisable() {
    // Current() dereferences its pointer unchecked, so a component disabled when no world exists
    // must not reach it.
    if (PhysicsWorld::Exists()) PhysicsWorld::Current().BodyDisabled(*this);
}
void Rigidbody::PropertiesChanged() {
    if (isActiveAndEnabled() && PhysicsWorld::Exists()) PhysicsWorld::Current().BodyChanged(*this);
}

}  // namespace lf
