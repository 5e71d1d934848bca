#pragma once

#include <vector>

#include "platform/audio/AudioBackend.h"

namespace lf {

// Silence that keeps time: a voice lasts its clip's length in real time
// (Time::realTimeSinceStart, the sum of frame times when headless), so a run without a
// sound card still sees tracks end.
class NullAudioBackend final : public AudioBackend {
  public:
    NullAudioBackend() { voices_.reserve(32); }

    const char* name() const override { return "null"; }
    VoiceId Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsActive(VoiceId voice) const override;

  private:
    struct Voice {
        std::uint32_t generation = 0;
        bool stopped = true;
        bool loop = false;
        bool paused = false;
        float volume = 0;
        double length = 0;
        double startedAt = 0;
        double pausedAt = 0;
    };
    const Voice* Find(VoiceId voice) const;
    Voice* Find(VoiceId voice) {
        return const_cast<Voice*>(static_cast<const NullAudioBackend*>(this)->Find(voice));
    }
    static bool Ended(const Voice& voice);

    std::vector<Voice> voices_;
};

}  // namespace lf
