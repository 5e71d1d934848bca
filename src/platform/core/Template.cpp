/*
 * Copies a template's object tree inside a build scope, so the builder and any given pose finish
 * before lifecycle calls begin.
 */
#include "platform/core/Template.h"

#include "platform/core/World.h"

namespace lf {

namespace {
GameObject& Build(const Template& original, Transform* parent) {
    GameObject& copy = World::Current().CreateObject(original.name(), "(Clone)", nullptr);
    original.Build(copy);
    if (parent) copy.transform().SetParent(parent, false);
    return copy;
}
}  // namespace

GameObject& Instantiate(const Template& original, Transform* parent) {
    BuildScope scope;
    return Build(original, parent);
}

GameObject& Instantiate(const Template& original, Vec3 position, Quat rotation, Transform* parent) {
    BuildScope scope;
    GameObject& copy = Build(original, parent);
    // Still inside the scope, so an Awake in the copy already reads this world pose.
    copy.transform().SetPositionAndRotation(position, rotation);
    return copy;
}

}  // namespace lf
