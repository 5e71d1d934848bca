/*
 * Holds a scene object's components and the typed searches over them. AddComponent builds a
 * component and hands it to Attach with the hook flags worked out for its type. Lookups walk that
 * list with dynamic_cast, so asking for a base class also finds derived components, and a
 * component whose dead_ flag is set is passed over though it is still in the list. Searches
 * through children or ancestors step along the transforms and run the same lookup on each object
 * they reach.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace lf {

// A scene object: a name, a tag, a layer, its own active flag, a transform and components.
// The world owns it; Destroy removes it with its children.
class GameObject final : public Object {
  public:
    // A new object at the root of the scene, active.
    static GameObject& Create(std::string_view name = "GameObject");
    // A new object under `parent` at its local origin.
    static GameObject& Create(std::string_view name, Transform& parent);

    const std::string& name() const { return name_; }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsMarkedForDestroy() const { return markedForDestroy_; }

    Transform& transform() const { return *transform_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object first, then its descendants depth-first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class World;
    friend class Component;
    GameObject() = default;
    Component& Attach(std::unique_ptr<Component> component, unsigned hooks);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool markedForDestroy_ = false;
    bool building_ = false;  // inside a template or scene build: lifecycle calls wait
    bool persistent_ = false;
    bool dying_ = false;
    std::size_t worldIndex_ = 0;
    // Not owned through this pointer. transform() dereferences it unchecked, so it must be set
    // before the object is used.
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

// The hook flags are taken here because only this template knows the concrete type; Attach sees a
// plain Component. The cast back to T relies on Attach returning the very component it was given.
template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    static_assert(!std::is_same_v<T, Transform>, "every object has its transform already");
    return static_cast<T&>(
        Attach(std::make_unique<T>(std::forward<Args>(args)...), hooks::Of<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& component : components_) {
        if (component->dead_) continue;
        if (auto* found = dynamic_cast<T*>(component.get())) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_) {
        if (component->dead_) continue;
        if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
    }
    return found;
}

// Without includeInactive, an inactive object ends the search for its whole branch. The order is
// depth-first: a match on the first child's own child is returned before one on the second child.
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Transform* child : transform_->children()) {
        if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

// Each level fills its own vector and its caller appends that again, so a match three levels down
// is copied at every level above it.
template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    if (!includeInactive && !activeInHierarchy_) return found;
    for (T* own : GetComponents<T>()) found.push_back(own);
    for (Transform* child : transform_->children()) {
        for (T* below : child->gameObject().GetComponentsInChildren<T>(includeInactive)) {
            found.push_back(below);
        }
    }
    return found;
}

// Ends after the root, whose parent is null. Unlike the child searches it checks no active flag,
// so a component on an inactive ancestor is found too.
template <class T>
T* GameObject::GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent()) {
        if (T* found = t->gameObject().GetComponent<T>()) return found;
    }
    return nullptr;
}

// The body needs the complete GameObject, so it stands here. The result can be the asking
// component itself.
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

}  // namespace lf
