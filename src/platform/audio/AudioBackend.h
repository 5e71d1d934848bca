#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace lf {

// One playing copy of a clip. 0 names none.
using VoiceId = std::uint64_t;

// Where sound goes. Voices end by themselves at the end of their clip unless they loop; a
// paused voice has not ended.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    virtual const char* name() const = 0;
    // Starts the clip at `volume` (0..1); 0 when it cannot be played. Never waits: a backend
    // that has yet to ready the clip starts the voice later, and meanwhile it is active and
    // takes every call as a sounding voice does.
    virtual VoiceId Play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Neither ended nor stopped.
    virtual bool IsActive(VoiceId voice) const = 0;
    // Readies the clips for playing off the main thread, in order, so a first play need not
    // convert one inside a frame. Backends that play samples as they are ignore it.
    virtual void PrepareAhead(std::vector<std::shared_ptr<const AudioClip>> clips) { (void)clips; }
    // Once a frame on the main thread: starts the voices whose clips have become ready.
    virtual void Update() {}
};

}  // namespace lf
