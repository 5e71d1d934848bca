/*
 * Hands creation, activation and attaching of components to the current World, so the rules for
 * them are kept there and no state of the object is changed here directly.
 */
#include "platform/core/GameObject.h"

#include "platform/core/World.h"

namespace lf {

GameObject& GameObject::Create(std::string_view name) {
    return World::Current().CreateObject(name, {}, nullptr);
}

GameObject& GameObject::Create(std::string_view name, Transform& parent) {
    return World::Current().CreateObject(name, {}, &parent);
}

void GameObject::SetActive(bool active) {
    World::Current().SetActive(*this, active);
}

Component& GameObject::Attach(std::unique_ptr<Component> component, unsigned hooks) {
    return World::Current().Attach(*this, std::move(component), hooks);
}

}  // namespace lf
