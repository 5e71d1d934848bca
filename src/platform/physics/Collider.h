#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace lf {

class Mesh;
class Rigidbody;
struct ColliderState;

// A shape for the physics. Colliders on a body's object or its children (down to the next
// body) form that body's shape; a collider without a body is static and follows its
// transform. A trigger reports entries and pushes nothing.
class Collider : public Component {
  public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    // Offset of the shape in the object's own frame.
    Vec3 center() const { return center_; }
    void SetCenter(Vec3 center);
    // The body whose shape this collider is part of, if any.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    Collider();
    // The shape takes the change at the next step.
    void ShapeChanged();

  private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    Vec3 center_{0, 0, 0};
    std::unique_ptr<ColliderState> state_;
};

class BoxCollider final : public Collider {
  public:
    Vec3 size() const { return size_; }
    void SetSize(Vec3 size);

  private:
    Vec3 size_{1, 1, 1};
};

class SphereCollider final : public Collider {
  public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

  private:
    float radius_ = 0.5f;
};

// A cylinder with round ends, standing along one local axis; `height` includes the ends.
class CapsuleCollider final : public Collider {
  public:
    enum class Axis { X, Y, Z };

    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    Axis direction() const { return direction_; }
    void SetDirection(Axis axis);

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Axis direction_ = Axis::Y;
};

// The convex hull of a mesh's positions: hollows and dents are filled in. Without a mesh of
// its own it takes the one of the object's mesh filter when enabled. Colliders of one mesh at
// one scale share a hull, made from the positions the mesh had when the first was placed.
class MeshCollider final : public Collider {
  public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);

    void OnEnable() override;

  private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace lf
