#pragma once

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/ClipPreparer.h"

namespace lf {

// Real sound through SDL2_mixer. With no sound card it opens SDL's dummy driver, which
// consumes the sound in real time, so it works in CI as on a desktop. A clip is converted to
// the device's format (or read from the cache) by a ClipPreparer, never in a frame: a play
// of a clip not ready yet waits as a voice and starts in the first Update after the worker
// has readied it, unless it does not loop and half of it has passed by then: it is dropped.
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
    // Readies the clips in order, after any clip a play is waiting for.
    void PrepareAhead(std::vector<std::shared_ptr<const AudioClip>> clips) override;
    void Update() override;

    // The samples of clips that have a cache key are kept here as 16-bit numbers, so later
    // runs do not make them again, only convert them. Open() uses DefaultAudioCacheFolder();
    // empty keeps nothing. Set it before the first play.
    void SetCacheFolder(std::filesystem::path folder) { cacheFolder_ = std::move(folder); }
    // The clip as the device plays it, readied on the calling thread unless the worker has
    // done so (or is doing so: then it waits); empty if it cannot be played.
    std::span<const std::uint8_t> DeviceBytes(const AudioClip& clip);

  private:
    using Clock = std::chrono::steady_clock;
    struct Chunk;
    // A play: first waiting for its clip to be readied, then on a mixer channel.
    struct Voice {
        std::uint32_t generation = 0;
        std::shared_ptr<const AudioClip> awaited;  // set while it waits
        Clock::time_point playedAt;
        Clock::time_point pausedAt;
        float volume = 0;
        bool loop = false;
        bool paused = false;
        int channel = -1;  // once started
    };

    SdlMixerBackend();
    static VoiceId IdOf(std::size_t slot, const Voice& voice);
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    bool OnChannel(const Voice& voice) const;
    bool Active(const Voice& voice) const { return voice.awaited || OnChannel(voice); }
    std::size_t NewVoice(float volume, bool loop);
    bool Start(std::size_t slot, const Chunk& chunk);
    void Await(Voice& voice, const AudioClip& clip);
    std::shared_ptr<const AudioClip> StopWaiting(Voice& voice);
    static bool TooLate(const Voice& voice, const AudioClip& clip, Clock::time_point now);

    const Chunk* ReadyChunk(const AudioClip& clip) const;
    const Chunk& ChunkFor(const AudioClip& clip);
    // 16-bit samples of `channels` at `frequency`, in the device's format.
    std::vector<std::uint8_t> Convert(int channels, int frequency,
                                      const std::vector<std::uint8_t>& samples) const;
    std::filesystem::path CacheFileOf(const AudioClip& clip) const;

    std::uint64_t serial_ = 0;
    std::string driver_;
    int rate_ = 0;
    int channelsOut_ = 0;
    std::uint16_t format_ = 0;
    std::filesystem::path cacheFolder_;
    std::vector<Voice> voices_;
    std::array<VoiceId, kChannels> channelOwners_{};
    int waiting_ = 0;
    // Readies the clips, the ones a play waits for first.
    ClipPreparer preparer_;  // last: stops before the rest goes
};

// $XDG_CACHE_HOME/<game>, else ~/.cache/<game> (the game's folder name); empty when neither
// is known, and in a browser.
std::filesystem::path DefaultAudioCacheFolder();

}  // namespace lf
