#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <thread>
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
    // Converts the clips on a worker thread; a play meanwhile waits only for its own clip.
    void PrepareAhead(std::vector<std::shared_ptr<const AudioClip>> clips) override;

    // Converted clips that have a cache key are kept here, so later runs neither make nor
    // convert them. Open() uses DefaultAudioCacheFolder(); empty keeps nothing.
    void SetCacheFolder(std::filesystem::path folder) { cacheFolder_ = std::move(folder); }
    // The clip as the device plays it (converting it first); empty if it cannot be played.
    std::span<const std::uint8_t> DeviceBytes(const AudioClip& clip);

  private:
    SdlMixerBackend() = default;
    int ChannelOf(VoiceId voice) const;
    struct Chunk;
    const Chunk* ChunkFor(const AudioClip& clip);
    std::vector<std::uint8_t> Convert(const AudioClip& clip) const;
    std::filesystem::path CacheFileOf(const AudioClip& clip) const;

    std::uint64_t serial_ = 0;
    std::string driver_;
    int rate_ = 0;
    int channelsOut_ = 0;
    std::uint16_t format_ = 0;
    std::vector<std::uint32_t> generations_ = std::vector<std::uint32_t>(kChannels, 0);
    std::filesystem::path cacheFolder_;
    std::jthread preparer_;  // last: stops before the rest goes
};

// $XDG_CACHE_HOME/lanefire, else ~/.cache/lanefire; empty when neither is known.
std::filesystem::path DefaultAudioCacheFolder();

}  // namespace lf
