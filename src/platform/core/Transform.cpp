/*
 * Poses are stored at once and worked out late. A setter saves the pose the frame began with,
 * stores the new local value and marks the whole subtree dirty; a later world-space read rebuilds
 * the cached matrix and rotation, parents first. World-space setters convert into the parent's
 * space and then use the local ones. Pictures between two game frames blend the saved pose with
 * the current one, up the parent chain. Re-parenting goes through the current World, which keeps
 * the root list and active states in step.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace lf {

namespace {
// A parent flattened to zero on an axis leaves no local scale that could restore the world one, so
// the result is 0 rather than infinity: a world scale of 6 under 2 gives 3, under 0 gives 0.
float SafeDivide(float value, float by) {
    return by == 0.0f ? 0.0f : value / by;
}

// Translation * rotation * scale, written out: the same numbers without two matrix products.
Mat4 PoseMatrix(Vec3 position, Quat rotation, Vec3 scale) {
    Mat4 matrix = glm::mat4_cast(rotation);
    matrix[0] *= scale.x;
    matrix[1] *= scale.y;
    matrix[2] *= scale.z;
    matrix[3] = Vec4(position, 1.0f);
    return matrix;
}
}  // namespace

// Descendants get later counts than their ancestor, so ChangedSince() on a child also reports a
// parent's move without walking up.
void Transform::MarkDirty() {
    // Down to every descendant, dirty or not, so each knows when it last moved.
    changedAt_ = ++changeCount_;
    dirty_ = true;
    for (Transform* child : children_) child->MarkDirty();
}

// A clean transform has clean ancestors, so the early return needs no look upwards.
void Transform::Refresh() const {
    if (!dirty_) return;
    // Written out rather than through PoseMatrix: the hottest place of a frame's motion.
    Mat4 local = glm::mat4_cast(localRotation_);
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    local[3] = Vec4(localPosition_, 1.0f);
    if (parent_) {
        parent_->Refresh();
        localToWorld_ = parent_->localToWorld_ * local;
        // Kept apart from the matrix, whose columns also carry scale, and normalized so rounding
        // does not build up down a deep chain.
        worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
    inverseStale_ = true;
}

// RememberPose() has to come before the write, or the blend would start from the new pose. The
// frame's first change alone saves it: moving from 0 to 1 to 3 in one frame still blends from 0.
void Transform::SetLocalPosition(Vec3 position) {
    RememberPose();
    localPosition_ = position;
    dirty_ = false;
    MarkDirty();
}

void Transform::SetLocalRotation(Quat rotation) {
    RememberPose();
    localRotation_ = glm::normalize(rotation);
    dirty_ = false;
    MarkDirty();
}

void Transform::SetLocalScale(Vec3 scale) {
    RememberPose();
    localScale_ = scale;
    dirty_ = false;
    MarkDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
    Refresh();
    return localToWorld_;
}

const Mat4& Transform::worldToLocalMatrix() const {
    Refresh();
    if (inverseStale_) {
        worldToLocal_ = glm::inverse(localToWorld_);
        inverseStale_ = false;
    }
    return worldToLocal_;
}

Vec3 Transform::position() const {
    return Vec3(localToWorldMatrix()[3]);
}

Quat Transform::rotation() const {
    Refresh();
    return worldRotation_;
}

Vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

// Under an unrotated parent at x = 10 with scale 2, world x = 14 becomes local x = 2.
void Transform::SetPosition(Vec3 position) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(Quat rotation) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(Vec3 position, Quat rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

void Transform::Rotate(Vec3 eulerDegrees, Space relativeTo) {
    const Quat turn = EulerRotation(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplied on the right, the turn acts about the object's own axes; on the left, as
        // below, about the world's.
        SetLocalRotation(localRotation_ * turn);
    } else {
        SetRotation(turn * rotation());
    }
}

void Transform::Rotate(Vec3 axis, float degrees, Space relativeTo) {
    const Quat turn = AngleAxis(degrees, axis);
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * turn);
    } else {
        SetRotation(turn * rotation());
    }
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    return Vec3(localToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    return Vec3(worldToLocalMatrix() * Vec4(world, 1.0f));
}

Transform& Transform::root() {
    Transform* top = this;
    while (top->parent_) top = top->parent_;
    return *top;
}

// The walk starts at this transform, so it counts as its own child; SetParent() relies on that to
// refuse a transform as its own parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this)) {
        Debug::LogError("Cannot make '" + gameObject().name() +
                        "' a child of its own descendant '" + parent->gameObject().name() + "'");
        return;
    }
    // Read while the old parent is still linked; Reparent() replaces the chain these are derived
    // from.
    const Vec3 worldPosition = position();
    const Quat worldRotation = rotation();
    const Vec3 worldScale = lossyScale();

    World::Current().Reparent(*this, parent);

    if (worldPositionStays) {
        if (parent) {
            const Vec3 parentScale = parent->lossyScale();
            // Written directly rather than through the setters: MarkPlaced() below rules out
            // blending for this frame, so no starting pose is needed.
            localPosition_ = parent->InverseTransformPoint(worldPosition);
            localRotation_ = glm::normalize(glm::inverse(parent->rotation()) * worldRotation);
            localScale_ = {SafeDivide(worldScale.x, parentScale.x),
                           SafeDivide(worldScale.y, parentScale.y),
                           SafeDivide(worldScale.z, parentScale.z)};
        } else {
            localPosition_ = worldPosition;
            localRotation_ = worldRotation;
            localScale_ = worldScale;
        }
    }
    dirty_ = false;
    MarkDirty();
    MarkPlaced();
}

void Transform::MarkPlaced() {
    placedFrame_ = Time::frameCount();
    for (Transform* child : children_) child->MarkPlaced();
}

bool Transform::BlendsWithParents() const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t->Blends()) return true;
    }
    return false;
}

Mat4 Transform::DrawnLocalMatrix(float fraction) const {
    // Without a change this frame, the saved start pose may date from an earlier one, so it is
    // left out.
    if (!Blends()) return PoseMatrix(localPosition_, localRotation_, localScale_);
    return PoseMatrix(Lerp(startPosition_, localPosition_, fraction),
                      Slerp(startRotation_, localRotation_, fraction),
                      Lerp(startScale_, localScale_, fraction));
}

Mat4 Transform::DrawnMatrix(float fraction) const {
    // The recursion climbs while something above still blends and ends in the cached world matrix
    // of the first ancestor with a settled chain.
    if (fraction >= 1 || !BlendsWithParents()) return localToWorldMatrix();
    const Mat4 local = DrawnLocalMatrix(fraction);
    return parent_ ? parent_->DrawnMatrix(fraction) * local : local;
}

Quat Transform::DrawnRotation(float fraction) const {
    if (fraction >= 1 || !BlendsWithParents()) return rotation();
    const Quat local = Blends() ? Slerp(startRotation_, localRotation_, fraction) : localRotation_;
    return parent_ ? glm::normalize(parent_->DrawnRotation(fraction) * local) : local;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : World::Current().RootTransforms();
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

// A root is left where it is. The index counts places after the removal: in A B C D, moving A to 2
// gives B C A D, and 99 is clamped to the end.
void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    const auto at =
        std::clamp<std::ptrdiff_t>(index, 0, static_cast<std::ptrdiff_t>(siblings.size()));
    siblings.insert(siblings.begin() + at, this);
}

std::vector<Transform*> Transform::ChildrenWithTag(std::string_view tag) const {
    std::vector<Transform*> tagged;
    for (Transform* child : children_) {
        if (child->gameObject().CompareTag(tag)) tagged.push_back(child);
    }
    return tagged;
}

// Inactive children are found too. When siblings share a name, the next is tried if the rest of
// the path is missing below the first.
Transform* Transform::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (Transform* child : children_) {
        if (child->gameObject().name() != first) continue;
        if (slash == std::string_view::npos) return child;
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

}  // namespace lf
