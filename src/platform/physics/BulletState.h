#pragma once

// Private to the physics folder: the Bullet objects behind the components.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/BlockPool.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace lf {

inline btVector3 ToBullet(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBullet(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat FromBullet(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

// Broadphase groups of our objects; the pair filter reads them.
enum PhysicsCategory : int {
    kHasBody = 1,
    kDynamic = 2,
    kTrigger = 4,
};

// What a Bullet collision object stands for; its user pointer points here.
struct PhysicsObject {
    Rigidbody* body = nullptr;
    // The one collider of a plain shape (or of a compound of one), without a list to allocate.
    Ref<Collider> only;
    // The compound's children in order, when there are more. Pooled: a parked object fills it
    // at its first placing in play.
    std::vector<Ref<Collider>, BlockAllocator<Ref<Collider>>> children;
    // New each time the object enters the world, so pairs of an earlier stay never match.
    std::uint64_t id = 0;

    Collider* ColliderAt(int child) const {
        if (children.empty()) return only.get();
        if (child < 0 || child >= static_cast<int>(children.size())) return children.front().get();
        return children[static_cast<std::size_t>(child)].get();
    }
    template <class Visit>
    void ForEachCollider(Visit visit) const {
        if (only) visit(*only);
        for (const Ref<Collider>& child : children) {
            if (child) visit(*child);
        }
    }
    void Forget() {
        only.reset();
        children.clear();
    }
};

struct Pose {
    Vec3 position{0, 0, 0};
    Quat rotation = IdentityRotation();
    bool operator==(const Pose&) const = default;
};

struct ColliderState {
    // Made and freed with each collider in steady play, so their memory is reused.
    static void* operator new(std::size_t size) { return BlockPool::Take(size); }
    static void operator delete(void* state, std::size_t size) noexcept {
        BlockPool::GiveBack(state, size);
    }

    std::shared_ptr<btCollisionShape> shape;  // shared by the colliders of one key
    Vec3 shapeScale{0, 0, 0};
    bool shapeStale = true;
    // The body whose shape holds this collider.
    Rigidbody* owner = nullptr;
    // Standalone: a static collider, or a trigger riding on a body with solid colliders.
    btCollisionObject object;
    PhysicsObject entry;
    bool inWorld = false;
    Pose synced;
};

struct BodyState {
    // Made and freed with each body in steady play, so their memory is reused.
    static void* operator new(std::size_t size) { return BlockPool::Take(size); }
    static void operator delete(void* state, std::size_t size) noexcept {
        BlockPool::GiveBack(state, size);
    }

    BodyState()
        : body(btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, &empty,
                                                        btVector3(1, 1, 1))) {}

    btEmptyShape empty;
    std::unique_ptr<btCompoundShape> compound;
    btRigidBody body;
    PhysicsObject entry;
    // Triggers that follow this body as objects of their own; pooled as `children` is.
    std::vector<Ref<Collider>, BlockAllocator<Ref<Collider>>> riders;
    bool inWorld = false;
    bool queued = false;  // waits in the world's rebuild list

    float mass = 1.0f;
    bool kinematic = false;
    bool gravity = true;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    float maxAngularVelocity = 7.0f;
    MotionLocks constraints = MotionLocks::None;
    bool centerOfMassSet = false;
    Vec3 centerOfMass{0, 0, 0};  // in the object's rotated frame, in world units

    Vec3 force{0, 0, 0};
    Vec3 impulse{0, 0, 0};
    Vec3 torque{0, 0, 0};
    Vec3 angularImpulse{0, 0, 0};
    Vec3 spinChange{0, 0, 0};
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vec3 movePosition{0, 0, 0};
    Quat moveRotation = IdentityRotation();
    bool sweptThisStep = false;
    Pose moveTarget;  // where this step's move puts the object

    Pose synced;          // the transform's pose when the body last matched it
    btTransform written;  // the body's frame when the transform last took it
};
// The pool hands out blocks with the default alignment only.
static_assert(alignof(BodyState) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
static_assert(alignof(ColliderState) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

}  // namespace lf
