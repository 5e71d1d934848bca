#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace lf::synth {

// The game's sounds are made here, in memory, as mono samples in -1..1.
inline constexpr int kSampleRate = 44100;

enum class Wave { Sine, Square, Triangle, Saw };

std::vector<float> Tone(Wave wave, float frequency, float seconds, float amplitude = 0.5f,
                        int sampleRate = kSampleRate);
// A tone whose pitch glides evenly (in octaves) from one frequency to another.
std::vector<float> Sweep(Wave wave, float fromFrequency, float toFrequency, float seconds,
                         float amplitude = 0.5f, int sampleRate = kSampleRate);
// White noise; the same seed gives the same noise.
std::vector<float> Noise(float seconds, float amplitude = 0.5f, std::uint32_t seed = 1,
                         int sampleRate = kSampleRate);

// Attack, decay and release in seconds; sustain is the level held between them.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.05f;
};
// Shapes the loudness over the sound: rises, falls to the sustain level, and fades out at
// the end. A sound shorter than the envelope fades out from wherever it got to.
void ApplyEnvelope(std::vector<float>& samples, const Envelope& envelope,
                   int sampleRate = kSampleRate);
// Adds `source` × `gain` into `target` from `atSeconds` on, lengthening `target` as needed.
void MixInto(std::vector<float>& target, const std::vector<float>& source, float atSeconds = 0,
             float gain = 1, int sampleRate = kSampleRate);
// Scales the samples so that the loudest reaches `peak`.
void Normalize(std::vector<float>& samples, float peak = 0.9f);
std::shared_ptr<AudioClip> MakeClip(std::string name, std::vector<float> samples,
                                    int sampleRate = kSampleRate);

}  // namespace lf::synth
