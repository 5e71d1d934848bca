#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace lf {

// Real sound through SDL2_mixer. With no sound card it opens SDL's dummy driver, which
// consumes the sound in real time, so it works in CI as on a desktop.
class SdlMixerBackend final : public AudioBackend {
  public:
    static constexpr int kChannels = 32;

    // Null when not even the dummy driver opens.
    static std::unique_ptr<SdlMixerBackend> Open();
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    const char* name() const override { return "SDL_mixer"; }
    // The SDL audio driver in use, such as "alsa", "pulseaudio" or "dummy".
    const std::string& driver() const { return driver_; }

    VoiceId Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsActive(VoiceId voice) const override;

  private:
    SdlMixerBackend() = default;
    int ChannelOf(VoiceId voice) const;
    struct Chunk;
    const Chunk* ChunkFor(const AudioClip& clip);

    std::uint64_t serial_ = 0;
    std::string driver_;
    int rate_ = 0;
    int channelsOut_ = 0;
    std::uint16_t format_ = 0;
    std::vector<std::uint32_t> generations_ = std::vector<std::uint32_t>(kChannels, 0);
};

}  // namespace lf
