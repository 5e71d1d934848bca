#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"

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

    // Says this transform and everything below it were put where they stand, not moved there:
    // the pictures drawn before the next game frame show them in place, not on their way.
    // Activation, re-parenting and creation say it by themselves.
    void MarkPlaced();
    bool placedThisFrame() const { return placedFrame_ == Time::frameCount(); }
    // The world matrix of a picture drawn `fraction` of the way from the game frame before the
    // latest to the latest, the poses of this transform and its parents blended: exactly
    // localToWorldMatrix() at 1, and whenever none of them moved in the latest frame.
    Mat4 DrawnMatrix(float fraction) const;
    // The world rotation of the same picture.
    Quat DrawnRotation(float fraction) const;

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
    // Keeps the pose this frame began with, before the frame's first change.
    void RememberPose() {
        if (poseFrame_ == Time::frameCount()) return;
        poseFrame_ = Time::frameCount();
        startPosition_ = localPosition_;
        startRotation_ = localRotation_;
        startScale_ = localScale_;
    }
    // Whether the pictures between the last two game frames show its own pose on its way.
    bool Blends() const { return poseFrame_ == Time::frameCount() && placedFrame_ != poseFrame_; }
    bool BlendsWithParents() const;
    Mat4 DrawnLocalMatrix(float fraction) const;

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

    // The local pose as the latest game frame began, kept from its first change in that frame.
    Vec3 startPosition_{0, 0, 0};
    Quat startRotation_ = IdentityRotation();
    Vec3 startScale_{1, 1, 1};
    std::uint64_t poseFrame_ = 0;                     // the frame of the last change
    std::uint64_t placedFrame_ = Time::frameCount();  // new, it has no pose to come from

    static inline std::uint64_t changeCount_ = 0;
};

}  // namespace lf
