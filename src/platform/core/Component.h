#pragma once

#include <string>
#include <string_view>

#include "platform/core/Object.h"

namespace lf {

class GameObject;
class Transform;

// Something attached to a scene object. Every component gets Awake the first time its object
// is active, OnEnable/OnDisable as it becomes active-and-enabled or stops being so, and
// OnDestroy when it goes (only if it was ever awake).
class Component : public Object {
  public:
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy, and awake.
    bool isActiveAndEnabled() const { return enabledCalled_; }
    // Marked by Destroy (it goes at the end of the frame) or already gone.
    bool IsDestroyed() const { return markedForDestroy_ || dead_; }

    template <class T>
    T* GetComponent() const;
    // Whether its class overrides the behaviour hook (a bit of `hooks`), found without a cast.
    bool Overrides(unsigned hook) const { return (hooks_ & hook) != 0; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  protected:
    Component() = default;

  private:
    friend class GameObject;
    friend class World;

    GameObject* gameObject_ = nullptr;
    unsigned hooks_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not run since
    bool markedForDestroy_ = false;
    bool dead_ = false;
};

}  // namespace lf
