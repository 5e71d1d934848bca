#pragma once

#include <memory>

#include "platform/ads/AdNetwork.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/PointerRouter.h"

namespace lf {

enum class PlatformMode { Headless, Windowed };
// When a sound ends for the game: when the device has played it, or when its length has passed
// on the frames' clock (so that a recorded run replays the same with or without a device).
enum class SoundEnds { OnTheDevice, OnTheFrameClock };

// Every subsystem of the engine layer, made after the engine and gone before it, with the
// touches wired to the interface's buttons and the ad network's adverts drawn over all (the
// game paused while a full-screen one is open). Windowed, the window's GL context must be
// current.
class Platform {
  public:
    // `audioBackend`, when given, plays the sounds instead of the mode's own (a test listens).
    Platform(Engine& engine, PlatformMode mode, SoundEnds soundEnds = SoundEnds::OnTheDevice,
             std::unique_ptr<AudioBackend> audioBackend = nullptr);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    PhysicsWorld& physics() { return physics_; }
    Input& input() { return input_; }
    Tweens& tweens() { return tweens_; }
    Audio& audio() { return audio_; }
    PointerRouter& interfaceEvents() { return events_; }
    Renderer& renderer() { return renderer_; }
    ads::AdNetwork& ads() { return ads_; }

  private:
    void SendTouchesToInterface();

    Engine& engine_;
    PhysicsWorld physics_;
    Input input_;
    Tweens tweens_;
    Audio audio_;
    PointerRouter events_;
    Renderer renderer_;
    ads::AdNetwork ads_;
    Engine::HookId touchesHook_;
    Engine::HookId audioHook_;
    Engine::HookId pausedAudioHook_;
};

}  // namespace lf
