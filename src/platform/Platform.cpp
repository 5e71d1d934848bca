/*
 * Ties the platform services to one engine: it chooses the audio and render backends, then hangs
 * callbacks on the engine's frame stages. Those update the audio backend and pass touches on to
 * the interface's events. The callbacks hold a pointer to this object, so the engine must outlive
 * it and the destructor takes them back.
 */
#include "platform/Platform.h"

#include "platform/audio/FrameTimedAudioBackend.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/input/DesktopInput.h"
#include "platform/render/gl/GlRenderBackend.h"

namespace lf {

namespace {
std::unique_ptr<AudioBackend> AudioFor(PlatformMode mode, SoundEnds soundEnds) {
    // Headless is tested first, so soundEnds has no effect there and no device is opened.
    if (mode == PlatformMode::Headless) return std::make_unique<NullAudioBackend>();
    if (soundEnds == SoundEnds::OnTheFrameClock) {
        return std::make_unique<FrameTimedAudioBackend>(Audio::OpenDevice());
    }
    return Audio::OpenDevice();
}

std::unique_ptr<RenderBackend> RenderingFor(PlatformMode mode) {
    if (mode == PlatformMode::Headless) return std::make_unique<NullRenderBackend>();
    return std::make_unique<GlRenderBackend>();
}
}  // namespace

// A backend passed in wins over mode and soundEnds, and AudioFor is then not called; the renderer
// still follows mode.
Platform::Platform(Engine& engine, PlatformMode mode, SoundEnds soundEnds,
                   std::unique_ptr<AudioBackend> audioBackend)
    : engine_(engine),
      physics_(engine),
      input_(engine),
      tweens_(engine),
      audio_(audioBackend ? std::move(audioBackend) : AudioFor(mode, soundEnds)),
      renderer_(engine, RenderingFor(mode)),
      ads_(engine) {
    renderer_.SetOverlay(&ads_);
    engine.SetPausedWhile([this] { return renderer_.overlayOpen(); });
    touchesHook_ = engine.AddHook(FrameStage::InterfaceInput, [this] { SendTouchesToInterface(); });
    audioHook_ = engine.AddHook(FrameStage::Callbacks, [this] { audio_.backend().Update(); });
    // Audio is updated in the paused stage as well, so it goes on being serviced while an overlay
    // holds the engine.
    pausedAudioHook_ = engine.AddHook(FrameStage::Paused, [this] { audio_.backend().Update(); });
}

Platform::~Platform() {
    // The members are destroyed after this body, so by then neither the engine nor the renderer
    // may still refer to them.
    engine_.SetPausedWhile(nullptr);
    renderer_.SetOverlay(nullptr);
    engine_.RemoveHook(touchesHook_);
    engine_.RemoveHook(audioHook_);
    engine_.RemoveHook(pausedAudioHook_);
}

void Platform::SendTouchesToInterface() {
    for (const Touch& touch : Input::touches()) {
        // A key's swipe is no pointer: it would press whatever lies mid-screen.
        if (touch.fingerId == DesktopInput::kKeyFinger) continue;
        // A resting finger sends nothing: with one finger beginning and another stationary, one
        // event goes out. The finger's id goes along, so events of several fingers can be told
        // apart.
        switch (touch.phase) {
            case TouchPhase::Began:
                events_.HandlePointer(touch.fingerId, PointerPhase::Began, touch.position);
                break;
            case TouchPhase::Moved:
                events_.HandlePointer(touch.fingerId, PointerPhase::Moved, touch.position);
                break;
            case TouchPhase::Ended:
                events_.HandlePointer(touch.fingerId, PointerPhase::Ended, touch.position);
                break;
            case TouchPhase::Canceled:
                events_.HandlePointer(touch.fingerId, PointerPhase::Canceled, touch.position);
                break;
            case TouchPhase::Stationary:
                break;
        }
    }
}

}  // namespace lf
