/*
 * Hands a behaviour's coroutines and delayed calls to the current SequenceScheduler and
 * DelayedCalls, which do the running. The behaviour passes itself along as owner, so its work can
 * be found or cancelled as a group.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/DelayedCalls.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace lf {

SequenceHandle Behaviour::StartCoroutine(Sequence sequence) {
    // A refused start logs an error and returns an empty handle.
    if (!gameObject().activeInHierarchy() || IsDestroyed()) {
        Debug::LogError("A sequence cannot start on '" + gameObject().name() +
                        "': the object is inactive or destroyed");
        return {};
    }
    return SequenceScheduler::Current().Start(*this, std::move(sequence));
}

void Behaviour::StopCoroutine(SequenceHandle& handle) {
    SequenceScheduler::Current().Stop(handle);
    // Cleared so that the caller's handle no longer refers to the stopped sequence.
    handle = {};
}

void Behaviour::StopAllCoroutines() {
    SequenceScheduler::Current().StopAllOf(*this);
}

void Behaviour::InvokeLater(const MethodKey& key, void (*call)(Behaviour&, const MethodKey&),
                            float seconds) {
    DelayedCalls::Current().Add(*this, key, call, seconds);
}

void Behaviour::CancelInvokes(const MethodKey* key) {
    DelayedCalls::Current().Cancel(*this, key);
}

void Behaviour::CancelInvoke() {
    // Null in place of a key names no single method.
    CancelInvokes(nullptr);
}

bool Behaviour::IsInvokingKey(const MethodKey& key) const {
    return DelayedCalls::Current().IsPending(*this, key);
}

}  // namespace lf
