/*
 * Colliders keep their settings here and leave the Bullet objects to PhysicsWorld. Each effective
 * change marks the shape stale and registers an active collider again. The world rebuilds at its
 * next refresh, before a step or ray cast, so several changes in between share one rebuild.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/MeshHolder.h"
#include "platform/physics/BulletState.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"

namespace lf {

Collider::Collider() : state_(std::make_unique<ColliderState>()) {}

Collider::~Collider() = default;

void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(Vec3 center) {
    center_ = center;
    ShapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
    // Solid members have an owner; triggers riding on a body have only `entry.body`. Both are null
    // between a change and the next refresh.
    return state_->owner ? state_->owner : state_->entry.body;
}

void Collider::OnEnable() {
    if (PhysicsWorld::Exists()) PhysicsWorld::Current().ColliderEnabled(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld::Exists()) PhysicsWorld::Current().ColliderDisabled(*this);
}

void Collider::ShapeChanged() {
    // Marked before the early return, so an inactive collider still gets a new shape when next
    // placed.
    state_->shapeStale = true;
    if (!isActiveAndEnabled() || !PhysicsWorld::Exists()) return;
    // Disabling comes first because placing skips a collider that still has an owner or is in the
    // world.
    PhysicsWorld::Current().ColliderDisabled(*this);
    PhysicsWorld::Current().ColliderEnabled(*this);
}

void BoxCollider::SetSize(Vec3 size) {
    size_ = glm::abs(size);
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = std::abs(radius);
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = std::abs(radius);
    ShapeChanged();
}
void CapsuleCollider::SetHeight(float height) {
    height_ = std::abs(height);
    ShapeChanged();
}
void CapsuleCollider::SetDirection(Axis axis) {
    direction_ = axis;
    ShapeChanged();
}

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::OnEnable() {
    // A mesh once taken is kept, so later enables don't follow the holder.
    if (!mesh_) {
        if (const MeshHolder* filter = GetComponent<MeshHolder>()) mesh_ = filter->sharedMesh();
    }
    Collider::OnEnable();
}

Transform& Collision::transform() const {
    return gameObject.transform();
}

Transform& RaycastHit::transform() const {
    return rigidbody ? rigidbody->transform() : collider->transform();
}

}  // namespace lf
