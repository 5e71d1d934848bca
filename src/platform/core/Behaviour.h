#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/core/Component.h"
#include "platform/core/MethodKey.h"
#include "platform/core/Sequence.h"

namespace lf {

class Collider;
struct Collision;

// A component with game logic. Only the hooks a class overrides cost anything per frame.
// Hooks must stay public in derived classes (the engine looks them up by type).
class Behaviour : public Component {
  public:
    // Once, before the first Update, at the Start step of the frame it is first active and
    // enabled in; behaviours start in creation order.
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    // Physics contacts: begin events only, on the behaviours of both objects.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    // Cameras: before the camera culls, and before it draws.
    virtual void OnPreCull() {}
    virtual void OnPreRender() {}

    // Runs the sequence's first step at once; it then resumes as its waits allow, until it
    // returns, is stopped, or this behaviour's object is deactivated or destroyed.
    SequenceHandle StartCoroutine(Sequence sequence);
    void StopCoroutine(SequenceHandle& handle);
    void StopAllCoroutines();

    // Calls `method` on this behaviour after `seconds` of game time, unless cancelled or
    // destroyed first.
    template <class T>
    void Invoke(void (T::*method)(), float seconds);
    template <class T>
    void CancelInvoke(void (T::*method)());
    void CancelInvoke();
    template <class T>
    bool IsInvoking(void (T::*method)()) const;

    bool HasStarted() const { return started_; }

  private:
    friend class World;
    friend class SequenceScheduler;

    void InvokeLater(const MethodKey& key, void (*call)(Behaviour&, const MethodKey&),
                     float seconds);
    void CancelInvokes(const MethodKey* key);
    bool IsInvokingKey(const MethodKey& key) const;

    bool started_ = false;
    bool waitingToStart_ = false;  // in the world's start list
    std::uint64_t creationOrder_ = 0;
    int firstSequence_ = -1;  // head of this behaviour's running sequences
};

namespace hooks {
inline constexpr unsigned kUpdate = 1u << 0;
inline constexpr unsigned kFixedUpdate = 1u << 1;
inline constexpr unsigned kLateUpdate = 1u << 2;
inline constexpr unsigned kTriggerEnter = 1u << 3;
inline constexpr unsigned kCameraCalls = 1u << 4;  // OnPreCull or OnPreRender

template <class T>
constexpr unsigned Of() {
    unsigned mask = 0;
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) mask |= kUpdate;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>)
            mask |= kFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>)
            mask |= kLateUpdate;
        if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter),
                                      void (Behaviour::*)(Collider&)>) {
            mask |= kTriggerEnter;
        }
        if constexpr (!std::is_same_v<decltype(&T::OnPreCull), void (Behaviour::*)()> ||
                      !std::is_same_v<decltype(&T::OnPreRender), void (Behaviour::*)()>) {
            mask |= kCameraCalls;
        }
    }
    return mask;
}
}  // namespace hooks

template <class T>
void Behaviour::Invoke(void (T::*method)(), float seconds) {
    static_assert(std::is_base_of_v<Behaviour, T>);
    InvokeLater(
        MethodKey::Of(method),
        [](Behaviour& self, const MethodKey& key) {
            (static_cast<T&>(self).*(key.As<T, void()>()))();
        },
        seconds);
}

template <class T>
void Behaviour::CancelInvoke(void (T::*method)()) {
    const MethodKey key = MethodKey::Of(method);
    CancelInvokes(&key);
}

template <class T>
bool Behaviour::IsInvoking(void (T::*method)()) const {
    return IsInvokingKey(MethodKey::Of(method));
}

}  // namespace lf
