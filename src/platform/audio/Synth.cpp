/*
 * Builds sounds as plain vectors of float samples: the generators make a new vector, the envelope,
 * mixing and levelling change one in place, and the last step hands the result to an AudioClip.
 * Nothing is kept between calls. Mixed layers can add up past 1, so levelling belongs after the
 * last mix.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"

namespace lf::synth {

namespace {

// Drops a part sample and turns negative times into 0: 0.5 s at 44100 gives 22050.
std::size_t SampleCount(float seconds, int sampleRate) {
    return static_cast<std::size_t>(std::max(0.0f, seconds) * static_cast<float>(sampleRate));
}

// One period of the wave at phase 0..1.
float WaveAt(Wave wave, float phase) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(2 * kPi * phase);
        case Wave::Square:
            return phase < 0.5f ? 1.0f : -1.0f;
        case Wave::Triangle:
            return phase < 0.5f ? 4 * phase - 1 : 3 - 4 * phase;
        case Wave::Saw:
            return 2 * phase - 1;
    }
    return 0;
}

}  // namespace

std::vector<float> Tone(Wave wave, float frequency, float seconds, float amplitude,
                        int sampleRate) {
    return Sweep(wave, frequency, frequency, seconds, amplitude, sampleRate);
}

std::vector<float> Sweep(Wave wave, float fromFrequency, float toFrequency, float seconds,
                         float amplitude, int sampleRate) {
    std::vector<float> samples(SampleCount(seconds, sampleRate));
    // The pitch glides by ratio, not by difference: 220 to 880 is 2 octaves, so halfway gives 220
    // × 2^1 = 440. Equal frequencies give 0, as does one that is not positive, and the pitch then
    // stays at the first.
    const float octaves =
        fromFrequency > 0 && toFrequency > 0 ? std::log2(toFrequency / fromFrequency) : 0.0f;
    const float count = static_cast<float>(std::max<std::size_t>(samples.size(), 1));
    double phase = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = amplitude * WaveAt(wave, static_cast<float>(phase));
        // A steady tone skips the power: most of a song's samples are such tones.
        const float frequency =
            octaves == 0 ? fromFrequency
                         : fromFrequency * std::exp2(octaves * static_cast<float>(i) / count);
        // Phase adds up sample by sample, so a change of pitch bends the wave without a break;
        // keeping only the fraction holds it in the range WaveAt expects.
        phase += frequency / static_cast<double>(sampleRate);
        phase -= std::floor(phase);
    }
    return samples;
}

std::vector<float> Noise(float seconds, float amplitude, std::uint32_t seed, int sampleRate) {
    std::vector<float> samples(SampleCount(seconds, sampleRate));
    // Xorshift can never leave a zero state, so seed 0 runs as seed 1.
    std::uint32_t state = seed ? seed : 1;
    for (float& sample : samples) {
        // xorshift32: cheap and the same everywhere.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        sample = amplitude * (static_cast<float>(state) / 2147483648.0f - 1.0f);
    }
    return samples;
}

void ApplyEnvelope(std::vector<float>& samples, const Envelope& envelope, int sampleRate) {
    const float rate = static_cast<float>(sampleRate);
    const float total = static_cast<float>(samples.size()) / rate;
    const float releaseStart = std::max(0.0f, total - envelope.release);
    // Finds the level that the rise or decay has reached when the release begins, so the fade
    // starts there without a jump. With the default envelope, a 0.1 s sound releases at 0.05 s,
    // 0.045 s into the decay: 1 - 0.3 × 0.9 = 0.73.
    const float levelAtRelease = [&] {
        if (releaseStart < envelope.attack) {
            return envelope.attack > 0 ? releaseStart / envelope.attack : 1.0f;
        }
        const float intoDecay = releaseStart - envelope.attack;
        if (intoDecay < envelope.decay) {
            return Lerp(1.0f, envelope.sustain, intoDecay / envelope.decay);
        }
        return envelope.sustain;
    }();
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        float level;
        if (t >= releaseStart) {
            const float fade = envelope.release > 0 ? (t - releaseStart) / envelope.release : 1;
            level = levelAtRelease * (1 - Clamp01(fade));
        } else if (t < envelope.attack) {
            level = t / envelope.attack;
        } else if (t < envelope.attack + envelope.decay) {
            level = Lerp(1.0f, envelope.sustain, (t - envelope.attack) / envelope.decay);
        } else {
            level = envelope.sustain;
        }
        samples[i] *= level;
    }
}

void MixInto(std::vector<float>& target, const std::vector<float>& source, float atSeconds,
             float gain, int sampleRate) {
    const std::size_t start = SampleCount(atSeconds, sampleRate);
    // Grows only when the source runs past the end; a gap before it becomes silence.
    if (target.size() < start + source.size()) target.resize(start + source.size(), 0.0f);
    for (std::size_t i = 0; i < source.size(); ++i) target[start + i] += gain * source[i];
}

void Normalize(std::vector<float>& samples, float peak) {
    float loudest = 0;
    for (float sample : samples) loudest = std::max(loudest, std::abs(sample));
    // Silent or empty input has no peak to scale by and stays as it is.
    if (loudest <= 0) return;
    const float gain = peak / loudest;
    for (float& sample : samples) sample *= gain;
}

std::shared_ptr<AudioClip> MakeClip(std::string name, std::vector<float> samples, int sampleRate) {
    return AudioClip::FromSamples(std::move(name), std::move(samples), 1, sampleRate);
}

}  // namespace lf::synth
