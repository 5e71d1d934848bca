#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/NullAudioBackend.h"

namespace lf {

// Plays through a device, but a voice ends when its clip's length has passed on the frames'
// real-time clock, as it does without a device. So what the game sees of its sounds (a track
// that ends and a new one drawn at random) falls on the same frame in a window as headless,
// and a recorded run replays the same anywhere, however late the device starts a voice.
class FrameTimedAudioBackend final : public AudioBackend {
  public:
    explicit FrameTimedAudioBackend(std::unique_ptr<AudioBackend> device)
        : device_(std::move(device)) {
        voices_.reserve(32);
    }

    const char* name() const override { return device_->name(); }
    VoiceId Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsActive(VoiceId voice) const override { return clock_.IsActive(voice); }
    void PrepareAhead(std::vector<std::shared_ptr<const AudioClip>> clips) override {
        device_->PrepareAhead(std::move(clips));
    }
    // The device follows the clock: a voice it started late stops when the clock ends it, so
    // a track does not sound over the next one.
    void Update() override;

  private:
    VoiceId DeviceVoice(VoiceId voice) const;

    std::unique_ptr<AudioBackend> device_;
    NullAudioBackend clock_;
    std::vector<std::pair<VoiceId, VoiceId>> voices_;  // the clock's voice, the device's
};

}  // namespace lf
