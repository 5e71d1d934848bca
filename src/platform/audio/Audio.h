#pragma once

#include <memory>

#include "platform/audio/AudioBackend.h"

namespace lf {

// The one sound output that audio sources play through. Without it sources stay silent and
// never report playing.
class Audio {
  public:
    explicit Audio(std::unique_ptr<AudioBackend> backend);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    static Audio& Current() { return *current_; }
    static bool Exists() { return current_ != nullptr; }

    // SDL_mixer on the sound card, or on SDL's dummy driver without one; the null backend if
    // neither opens.
    static std::unique_ptr<AudioBackend> OpenDevice();

    AudioBackend& backend() { return *backend_; }

  private:
    std::unique_ptr<AudioBackend> backend_;

    static inline Audio* current_ = nullptr;
};

}  // namespace lf
