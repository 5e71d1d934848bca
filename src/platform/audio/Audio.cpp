/*
 * Owns the backend that sources play through, registers itself as the current output for its
 * lifetime, and falls back to silence when given no backend.
 */
#include "platform/audio/Audio.h"

#include <cassert>

#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SdlMixerBackend.h"

namespace lf {

Audio::Audio(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
    assert(current_ == nullptr && "one audio output at a time");
    if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
    current_ = this;
}

Audio::~Audio() {
    // Cleared before backend_ is destroyed, so Exists() is already false while the device closes.
    current_ = nullptr;
}

std::unique_ptr<AudioBackend> Audio::OpenDevice() {
    if (auto device = SdlMixerBackend::Open()) return device;
    return std::make_unique<NullAudioBackend>();
}

}  // namespace lf
