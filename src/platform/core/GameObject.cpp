#include "platform/core/GameObject.h"

#include "platform/core/World.h"

namespace lf {

GameObject& GameObject::Create(std::string name) {
    return World::Current().CreateObject(std::move(name), nullptr);
}

GameObject& GameObject::Create(std::string name, Transform& parent) {
    return World::Current().CreateObject(std::move(name), &parent);
}

void GameObject::SetActive(bool active) {
    World::Current().SetActive(*this, active);
}

Component& GameObject::Attach(std::unique_ptr<Component> component, unsigned hooks) {
    return World::Current().Attach(*this, std::move(component), hooks);
}

}  // namespace lf
