#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include "platform/core/Event.h"

namespace lf::testing {

// A listener on an event for one scope inside the harness's: a listener that captures a
// test's locals must go when they do, which may be before the engine and its events go.
template <class... Args>
class Listening {
  public:
    Listening(Event<Args...>& event, std::type_identity_t<std::function<void(Args...)>> listener)
        : event_(event), token_(event.Add(std::move(listener))) {}
    ~Listening() { event_.Remove(token_); }
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;

  private:
    Event<Args...>& event_;
    typename Event<Args...>::Token token_;
};

}  // namespace lf::testing
