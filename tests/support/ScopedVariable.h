#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace lf::testing {

// Sets (or, with no value, removes) an environment variable for as long as it lives, and then
// gives it back the value it had, so no test leaves the process changed for the next.
class ScopedVariable {
  public:
    ScopedVariable(std::string name, const std::optional<std::string>& value)
        : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) before_ = old;
        Put(value);
    }
    ~ScopedVariable() { Put(before_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    void Put(const std::optional<std::string>& value) const {
        if (value) {
            setenv(name_.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }

    std::string name_;
    std::optional<std::string> before_;
};

}  // namespace lf::testing
