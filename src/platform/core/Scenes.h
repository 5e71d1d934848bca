#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace lf {

// Scenes are builder functions, registered by name. A load takes effect at the start of the
// next frame: every object not kept across loads is destroyed, then the builder runs.
class Scenes {
  public:
    using Builder = std::function<void()>;

    static void Register(std::string name, Builder build);
    static void LoadScene(std::string_view name);
    static const std::string& ActiveSceneName();
    static bool HasPendingLoad();

    // The frame's first step.
    void ApplyPendingLoad();

  private:
    static Scenes& Current();
    std::map<std::string, Builder, std::less<>> scenes_;
    std::string active_;
    std::string pending_;
    bool hasPending_ = false;
};

}  // namespace lf
