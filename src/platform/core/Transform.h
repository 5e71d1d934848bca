#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace lf {

enum class Space { Self, World };

// Position, rotation and scale, relative to the parent. Children keep their order.
class Transform final : public Component {
  public:
    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return EulerAngles(localRotation_); }
    void SetLocalPosition(Vec3 position);
    void SetLocalRotation(Quat rotation);
    void SetLocalScale(Vec3 scale);
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(EulerRotation(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return EulerAngles(rotation()); }
    // Approximate world scale (exact without rotated non-uniform parents).
    Vec3 lossyScale() const;
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);
    void SetEulerAngles(Vec3 degrees) { SetRotation(EulerRotation(degrees)); }
    void SetPositionAndRotation(Vec3 position, Quat rotation);

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }

    void Rotate(Vec3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(Vec3 axis, float degrees, Space relativeTo = Space::Self);

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    const Mat4& localToWorldMatrix() const;
    // Kept until the transform moves: children placed in world space read it often.
    const Mat4& worldToLocalMatrix() const;

    // Moves on whenever any transform in the world is set or re-parented, so a subsystem can
    // tell cheaply that nothing moved since it last looked.
    static std::uint64_t changeCount() { return changeCount_; }
    // Whether this transform or one of its ancestors was set or re-parented after
    // changeCount() read `count`: if not, its world pose is what it was then.
    bool ChangedSince(std::uint64_t count) const { return changedAt_ > count; }

    Transform* parent() const { return parent_; }
    Transform& root();
    // Keeps the world pose unless told otherwise. A null parent moves it to the scene's root.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    bool IsChildOf(const Transform& ancestor) const;

    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // The direct children carrying the tag, in child order.
    std::vector<Transform*> ChildrenWithTag(std::string_view tag) const;
    // A child by name, or a path of names below it such as "Button/PriceString".
    Transform* Find(std::string_view path) const;

  private:
    friend class GameObject;
    friend class World;
    Transform() = default;

    void MarkDirty();
    void Refresh() const;

    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_ = IdentityRotation();
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;

    mutable Mat4 localToWorld_{1.0f};
    mutable Quat worldRotation_ = IdentityRotation();
    mutable Mat4 worldToLocal_{1.0f};
    mutable bool dirty_ = true;  // a dirty transform's descendants are all dirty too
    mutable bool inverseStale_ = true;
    std::uint64_t changedAt_ = 0;  // the change count at its last own change

    static inline std::uint64_t changeCount_ = 0;
};

}  // namespace lf
