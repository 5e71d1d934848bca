#pragma once

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace lf {
class GameObject;
class Text;
}  // namespace lf

namespace lf::app {

// F12 in the window: a few seconds of text over every screen that says where the screenshot
// went (or that it could not be written), kept across scene loads.
class ScreenshotNotice {
  public:
    explicit ScreenshotNotice(Engine& engine);
    ~ScreenshotNotice();
    ScreenshotNotice(const ScreenshotNotice&) = delete;
    ScreenshotNotice& operator=(const ScreenshotNotice&) = delete;

    void Show(const std::string& message);
    // Out of the way of the next screenshot, which should show the game alone.
    void Hide();
    bool shown() const;
    const std::string& message() const;

  private:
    void HideWhenDue();

    Engine& engine_;
    Ref<GameObject> canvas_;
    Ref<Text> text_;
    Engine::HookId hook_;
    double hideAt_ = 0;
};

}  // namespace lf::app
