/*
 * Keeps a list of method calls to be made once game time reaches their due time. Add appends an
 * entry, Cancel only marks entries, and RunDue makes the due calls and is the one place that
 * erases marked ones, so positions hold while a pass runs. Calls due in the same pass run in the
 * order they were added, not by due time.
 */
#include "platform/core/DelayedCalls.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Behaviour.h"
#include "platform/core/Time.h"

namespace lf {

namespace {
constexpr double kTimeTolerance = 1e-6;
}

DelayedCalls::DelayedCalls() {
    assert(current_ == nullptr && "one set of delayed calls at a time");
    current_ = this;
}

DelayedCalls::~DelayedCalls() {
    current_ = nullptr;
}

void DelayedCalls::Add(Behaviour& owner, const MethodKey& method, Call call, double seconds) {
    pending_.push_back({Ref<Behaviour>(owner), method, call, Time::time() + seconds, false});
}

void DelayedCalls::Cancel(const Behaviour& owner, const MethodKey* method) {
    for (Pending& pending : pending_) {
        if (pending.owner.get() == &owner && (!method || pending.method == *method)) {
            pending.cancelled = true;
        }
    }
}

bool DelayedCalls::IsPending(const Behaviour& owner, const MethodKey& method) const {
    return std::any_of(pending_.begin(), pending_.end(), [&](const Pending& pending) {
        return !pending.cancelled && pending.owner.get() == &owner && pending.method == method;
    });
}

void DelayedCalls::RunDue() {
    // Calls added by a call wait for the next pass, even with no delay.
    const std::size_t count = pending_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (pending_[i].cancelled) continue;
        Behaviour* owner = pending_[i].owner.get();
        if (!owner) {
            pending_[i].cancelled = true;
            continue;
        }
        // An entry due at 2.0 already runs at 1.9999995, so rounding in the clock does not push it
        // back a frame.
        if (Time::time() + kTimeTolerance < pending_[i].dueTime) continue;
        // Marked before the call, so inside it IsPending no longer counts this entry and a repeat
        // added there stands on its own.
        pending_[i].cancelled = true;
        // A copy, because the call may Add and make the vector reallocate.
        const Pending due = pending_[i];
        due.call(*owner, due.method);
    }
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                  [](const Pending& pending) { return pending.cancelled; }),
                   pending_.end());
}

}  // namespace lf
