#pragma once

#include <memory>

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/EventSystem.h"

namespace lf {

enum class PlatformMode { Headless, Windowed };

// Every subsystem of the engine layer, made after the engine and gone before it, with the
// touches wired to the interface's buttons. Windowed, the window's GL context must be current.
class Platform {
  public:
    Platform(Engine& engine, PlatformMode mode);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    PhysicsWorld& physics() { return physics_; }
    Input& input() { return input_; }
    Tweens& tweens() { return tweens_; }
    Audio& audio() { return audio_; }
    EventSystem& interfaceEvents() { return events_; }
    Renderer& renderer() { return renderer_; }

  private:
    void SendTouchesToInterface();

    Engine& engine_;
    PhysicsWorld physics_;
    Input input_;
    Tweens tweens_;
    Audio audio_;
    EventSystem events_;
    Renderer renderer_;
    Engine::HookId touchesHook_;
};

}  // namespace lf
