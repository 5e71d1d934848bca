#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace lf {
class FrameStats;
class GameObject;
class Renderer;
class Text;
}  // namespace lf

namespace lf::app {

// F3 in the window: a small corner text with the frame figures and the draw calls, above
// every screen, kept across scene loads. Hidden at first; refreshed twice a second.
class FrameStatsOverlay {
  public:
    FrameStatsOverlay(Engine& engine, const FrameStats& stats, const Renderer& renderer);
    ~FrameStatsOverlay();
    FrameStatsOverlay(const FrameStatsOverlay&) = delete;
    FrameStatsOverlay& operator=(const FrameStatsOverlay&) = delete;

    void Toggle();
    bool shown() const;

  private:
    void Refresh();

    Engine& engine_;
    const FrameStats& stats_;
    const Renderer& renderer_;
    Ref<GameObject> canvas_;
    Ref<Text> text_;
    Engine::HookId hook_;
    double nextRefresh_ = 0;
};

}  // namespace lf::app
