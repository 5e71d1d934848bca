/*
 * Builds clips either from samples at hand or from a maker that runs on first use. Both ways end
 * in Fit, which forces the sample vector to exactly frames_ × channels_ values. The once flag
 * made_ decides who fills it, so concurrent callers of samples() wait for one making.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Format.h"
#include "platform/core/Log.h"

namespace lf {

namespace {
// Rounding makes a recipe's length differ from its plan by a sample or two; more is a mistake.
constexpr double kLengthTolerance = 0.01;
}  // namespace

AudioClip::AudioClip(std::string name, int channels, int frequency)
    : name_(std::move(name)),
      channels_(std::max(channels, 1)),
      frequency_(std::max(frequency, 1)) {}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> interleaved,
                                                  int channels, int frequency) {
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), channels, frequency));
    // A trailing partial frame is no frame.
    clip->frames_ = interleaved.size() / static_cast<std::size_t>(clip->channels_);
    // Cuts what the division left over: 7 stereo values make 3 frames, so 6 values stay.
    clip->Fit(std::move(interleaved));
    // Uses up the flag, so samples() never calls the empty make_ of such a clip.
    std::call_once(clip->made_, [] {});
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromPcm16(std::string name,
                                                std::span<const std::int16_t> interleaved,
                                                int channels, int frequency) {
    std::vector<float> samples(interleaved.size());
    // Dividing by 32768 keeps the range within -1..1: -32768 gives -1, and 32767 just under 1.
    std::transform(interleaved.begin(), interleaved.end(), samples.begin(),
                   [](std::int16_t s) { return static_cast<float>(s) / 32768.0f; });
    return FromSamples(std::move(name), std::move(samples), channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::Deferred(std::string name, int channels, int frequency,
                                               std::size_t frames, Maker make) {
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), channels, frequency));
    clip->frames_ = frames;
    clip->make_ = std::move(make);
    return clip;
}

const std::vector<float>& AudioClip::samples() const {
    std::call_once(made_, [this] {
        std::vector<float> made = make_();
        // Frees what the maker captured. It comes after the call, so a maker that throws stays in
        // place and the next use tries again.
        make_ = nullptr;
        const auto madeFrames = static_cast<double>(made.size() / channels_);
        // In seconds: at 44100 Hz the tolerance is 441 frames, so a clip 300 frames short is
        // padded without a warning.
        const double missed = std::abs(madeFrames - static_cast<double>(frames_)) / frequency_;
        if (missed > kLengthTolerance) {
            Debug::LogWarning(Format("Audio: clip \"{0}\" was made {1} s long, not {2} s", name_,
                                     madeFrames / frequency_, length()));
        }
        Fit(std::move(made));
    });
    return samples_;
}

bool AudioClip::samplesMade() const {
    return samplesMade_;
}

void AudioClip::Fit(std::vector<float> samples) const {
    samples_ = std::move(samples);
    samples_.resize(frames_ * static_cast<std::size_t>(channels_), 0.0f);
    // Set last, so a thread that reads true finds samples_ filled.
    samplesMade_ = true;
}

}  // namespace lf
