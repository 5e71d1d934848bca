#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Layers.h"
#include "platform/core/Math.h"

namespace lf {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

enum class QueryTriggers { Collide, Ignore };

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float distance = 0;

    Transform& transform() const;
};

// The physics subsystem: one Bullet step of the fixed step length at every physics stage of
// the frame, then the contacts and trigger entries of that step. One exists at a time,
// after the engine.
class PhysicsWorld {
  public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld& Current() { return *current_; }
    static bool Exists() { return current_ != nullptr; }

    Vec3 gravity() const;
    void SetGravity(Vec3 gravity);

    // Closest hit within `maxDistance`; a collider that holds the origin is not hit.
    bool Raycast(Vec3 origin, Vec3 direction, RaycastHit* hit, float maxDistance,
                 std::uint32_t layerMask, QueryTriggers triggers);
    // Takes over the transforms that code moved since the last step (queries do it anyway).
    void SyncTransforms();
    // Makes the shapes of the colliders under `root`, inactive ones included, at the scales
    // they have there, so placing them later in play makes none. Each collider keeps its own.
    void PrepareShapes(GameObject& root);
    void Step(float seconds);

  private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;

    void ColliderEnabled(Collider& collider);
    void ColliderDisabled(Collider& collider);
    void BodyDisabled(Rigidbody& body);
    void BodyChanged(Rigidbody& body);

    Engine& engine_;
    Engine::HookId hook_;
    std::unique_ptr<Impl> impl_;

    static inline PhysicsWorld* current_ = nullptr;
};

// The physics in its usual spelling; these reach the current physics world.
class Physics {
  public:
    static Vec3 gravity() { return PhysicsWorld::Current().gravity(); }
    static void SetGravity(Vec3 gravity) { PhysicsWorld::Current().SetGravity(gravity); }
    static void PrepareShapes(GameObject& root) { PhysicsWorld::Current().PrepareShapes(root); }

    static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                        std::uint32_t layerMask = LayerMask::kDefaultRaycastLayers,
                        QueryTriggers triggers = QueryTriggers::Collide) {
        return PhysicsWorld::Current().Raycast(origin, direction, nullptr, maxDistance, layerMask,
                                               triggers);
    }
    static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        std::uint32_t layerMask = LayerMask::kDefaultRaycastLayers,
                        QueryTriggers triggers = QueryTriggers::Collide) {
        return PhysicsWorld::Current().Raycast(origin, direction, &hit, maxDistance, layerMask,
                                               triggers);
    }
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        std::uint32_t layerMask = LayerMask::kDefaultRaycastLayers,
                        QueryTriggers triggers = QueryTriggers::Collide) {
        return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
    }
};

}  // namespace lf
