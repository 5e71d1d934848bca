#pragma once

#include <vector>

#include "platform/core/MethodKey.h"
#include "platform/core/Object.h"

namespace lf {

class Behaviour;

// Member functions called later, on game time, unless cancelled or their behaviour is gone.
class DelayedCalls {
  public:
    using Call = void (*)(Behaviour& owner, const MethodKey& method);

    DelayedCalls();
    ~DelayedCalls();
    DelayedCalls(const DelayedCalls&) = delete;
    DelayedCalls& operator=(const DelayedCalls&) = delete;

    static DelayedCalls& Current() { return *current_; }

    void Add(Behaviour& owner, const MethodKey& method, Call call, double seconds);
    // A null method cancels every call of the owner.
    void Cancel(const Behaviour& owner, const MethodKey* method);
    void CancelAllOf(const Behaviour& owner) { Cancel(owner, nullptr); }
    bool IsPending(const Behaviour& owner, const MethodKey& method) const;
    void RunDue();

  private:
    struct Pending {
        Ref<Behaviour> owner;
        MethodKey method;
        Call call;
        double dueTime;
        bool cancelled;
    };
    std::vector<Pending> pending_;

    static inline DelayedCalls* current_ = nullptr;
};

}  // namespace lf
