#include "platform/audio/AudioClip.h"

#include <algorithm>

namespace lf {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int frequency)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      channels_(std::max(channels, 1)),
      frequency_(std::max(frequency, 1)) {
    // A trailing partial frame is no frame.
    samples_.resize(samples_.size() - samples_.size() % static_cast<std::size_t>(channels_));
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> interleaved,
                                                  int channels, int frequency) {
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), std::move(interleaved), channels, frequency));
}

std::shared_ptr<AudioClip> AudioClip::FromPcm16(std::string name,
                                                std::span<const std::int16_t> interleaved,
                                                int channels, int frequency) {
    std::vector<float> samples(interleaved.size());
    std::transform(interleaved.begin(), interleaved.end(), samples.begin(),
                   [](std::int16_t s) { return static_cast<float>(s) / 32768.0f; });
    return FromSamples(std::move(name), std::move(samples), channels, frequency);
}

}  // namespace lf
