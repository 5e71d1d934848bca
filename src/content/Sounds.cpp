#include "content/Sounds.h"

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/Synth.h"
#include "platform/core/SceneContext.h"
#include "services/SoundManager.h"

using namespace lf;
using namespace lf::synth;

namespace content {

namespace {

// Whether the world's audio was handed every clip ahead of its first play.
struct SoundsPrepared {
    bool done = false;
};

// Effects are short and bright; music and the engine loop are fine at half the rate.
constexpr int kEffectRate = kSampleRate;
constexpr int kMusicRate = kSampleRate / 2;

// Names every recipe below for the sound cache: change it whenever a sound changes.
constexpr const char* kSoundsVersion = "sounds1";

using Samples = std::vector<float>;
using ClipPtr = std::shared_ptr<AudioClip>;

float NoteFrequency(int semitonesFromA4) {
    return 440.0f * std::exp2(static_cast<float>(semitonesFromA4) / 12.0f);
}

Samples Shaped(Samples samples, Envelope envelope, int rate = kEffectRate) {
    ApplyEnvelope(samples, envelope, rate);
    return samples;
}

std::size_t Frames(float seconds, int rate) {
    return static_cast<std::size_t>(seconds * static_cast<float>(rate));
}

// Made on first play: a headless run never plays a sound, so it never makes one.
ClipPtr Deferred(const char* name, int rate, float seconds, std::function<Samples()> make) {
    ClipPtr clip = AudioClip::Deferred(name, 1, rate, Frames(seconds, rate), std::move(make));
    clip->SetCacheKey(std::string(kSoundsVersion) + "-" + name);
    return clip;
}

ClipPtr Effect(const char* name, float seconds, Samples (*make)()) {
    return Deferred(name, kEffectRate, seconds, [make] {
        Samples samples = make();
        Normalize(samples, 0.8f);
        return samples;
    });
}

// Notes one after another, each `step` seconds long.
Samples Arpeggio(Wave wave, std::initializer_list<int> notes, float step, Envelope envelope) {
    Samples out;
    float at = 0;
    for (int note : notes) {
        MixInto(out, Shaped(Tone(wave, NoteFrequency(note), step * 1.5f, 0.5f), envelope), at);
        at += step;
    }
    return out;
}

Samples ButtonSamples() {
    return Shaped(Tone(Wave::Square, 1200, 0.05f, 0.4f), {0.002f, 0.02f, 0.3f, 0.02f});
}

Samples GameOverSamples() {
    Samples out = Arpeggio(Wave::Triangle, {3, 2, 1, -2}, 0.22f, {0.01f, 0.1f, 0.6f, 0.15f});
    MixInto(out, Shaped(Sweep(Wave::Saw, 220, 55, 1.2f, 0.3f), {0.01f, 0.3f, 0.5f, 0.6f}), 0.6f);
    return out;
}

Samples TickSamples() {
    return Shaped(Tone(Wave::Sine, 2200, 0.03f, 0.5f), {0.001f, 0.01f, 0.2f, 0.015f});
}

Samples RewardedSamples() {
    return Arpeggio(Wave::Square, {3, 7, 10, 15, 19}, 0.09f, {0.005f, 0.05f, 0.5f, 0.08f});
}

Samples UnlockSamples() {
    Samples out = Arpeggio(Wave::Triangle, {0, 4, 7, 12}, 0.07f, {0.005f, 0.04f, 0.6f, 0.1f});
    MixInto(out, Shaped(Tone(Wave::Sine, NoteFrequency(24), 0.5f, 0.3f), {0.01f, 0.1f, 0.4f, 0.3f}),
            0.28f);
    return out;
}

Samples HitGoldSamples() {
    return Arpeggio(Wave::Square, {19, 24}, 0.06f, {0.002f, 0.03f, 0.5f, 0.05f});
}

Samples SwitchCharacterSamples() {
    Samples out = Shaped(Sweep(Wave::Triangle, 300, 1200, 0.3f, 0.5f), {0.01f, 0.1f, 0.7f, 0.1f});
    MixInto(out, Shaped(Sweep(Wave::Sine, 600, 2400, 0.3f, 0.3f), {0.01f, 0.1f, 0.6f, 0.1f}), 0.1f);
    return out;
}

Samples MissleSamples() {
    Samples out = Shaped(Noise(0.7f, 0.5f, 7), {0.02f, 0.2f, 0.5f, 0.4f});
    MixInto(out, Shaped(Sweep(Wave::Saw, 900, 250, 0.7f, 0.3f), {0.02f, 0.2f, 0.5f, 0.4f}));
    return out;
}

Samples PickupSamples() {
    return Arpeggio(Wave::Square, {7, 12, 19}, 0.05f, {0.002f, 0.03f, 0.6f, 0.05f});
}

Samples BoomSamples() {
    Samples out = Shaped(Noise(0.9f, 0.8f, 11), {0.002f, 0.15f, 0.3f, 0.6f});
    MixInto(out, Shaped(Sweep(Wave::Sine, 120, 35, 0.8f, 0.9f), {0.002f, 0.2f, 0.5f, 0.5f}));
    return out;
}

// One second holding a whole number of periods, so the loop has no seam.
Samples EngineLoopSamples() {
    Samples out = Tone(Wave::Saw, 55, 1, 0.5f, kMusicRate);
    MixInto(out, Tone(Wave::Square, 110, 1, 0.15f, kMusicRate), 0, 1, kMusicRate);
    MixInto(out, Tone(Wave::Sine, 27.5f, 1, 0.4f, kMusicRate), 0, 1, kMusicRate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kMusicRate;
        out[i] *= 0.8f + 0.2f * std::sin(2 * 3.14159265f * 8 * t);
    }
    Normalize(out, 0.7f);
    return out;
}

// A loop of four chords under a melody, with a kick and a hi-hat, repeated for `bars` bars.
struct Song {
    const char* name;
    float bpm;
    std::array<int, 4> chordRoots;  // semitones from A4, one per bar of the loop
    std::array<int, 8> melody;      // scale steps per eighth note; -99 rests
    Wave lead;
    int bars;
};

Samples Drums(float beat, int beats) {
    Samples out;
    const Samples kick =
        Shaped(Sweep(Wave::Sine, 150, 45, 0.18f, 0.9f), {0.001f, 0.05f, 0.5f, 0.1f}, kMusicRate);
    const Samples hat =
        Shaped(Noise(0.04f, 0.25f, 5, kMusicRate), {0.001f, 0.01f, 0.3f, 0.02f}, kMusicRate);
    for (int b = 0; b < beats; ++b) {
        MixInto(out, kick, b * beat, 1, kMusicRate);
        MixInto(out, hat, (b + 0.5f) * beat, 1, kMusicRate);
    }
    return out;
}

// A track lasts its bars: every note and drum of the last bar ends within it.
float SongSeconds(const Song& song) {
    return static_cast<float>(song.bars) * 4 * 60.0f / song.bpm;
}

Samples MusicSamples(const Song& song) {
    constexpr int kScale[] = {0, 2, 3, 5, 7, 8, 10, 12};  // natural minor
    const float beat = 60.0f / song.bpm;
    const float eighth = beat / 2;
    Samples out = Drums(beat, song.bars * 4);
    const Envelope pluck{0.005f, 0.08f, 0.4f, 0.05f};
    for (int bar = 0; bar < song.bars; ++bar) {
        const int root = song.chordRoots[static_cast<std::size_t>(bar % 4)];
        const float barStart = static_cast<float>(bar) * 4 * beat;
        for (int third : {0, 3, 7}) {
            MixInto(out,
                    Shaped(Tone(Wave::Triangle, NoteFrequency(root + third - 12), 4 * beat, 0.12f,
                                kMusicRate),
                           {0.05f, 0.3f, 0.6f, 0.2f}, kMusicRate),
                    barStart, 1, kMusicRate);
        }
        for (int i = 0; i < 8; ++i) {
            const float at = barStart + static_cast<float>(i) * eighth;
            MixInto(out,
                    Shaped(Tone(Wave::Saw, NoteFrequency(root - 24), eighth, 0.25f, kMusicRate),
                           pluck, kMusicRate),
                    at, 1, kMusicRate);
            const int step = song.melody[static_cast<std::size_t>(i)];
            if (step < 0 || bar % 8 < 2) continue;  // the melody comes in after two bars
            const int note = root + kScale[step % 8] + 12 * (step / 8);
            MixInto(out,
                    Shaped(Tone(song.lead, NoteFrequency(note), eighth, 0.12f, kMusicRate), pluck,
                           kMusicRate),
                    at, 1, kMusicRate);
        }
    }
    Normalize(out, 0.7f);
    return out;
}

}  // namespace

SoundClips MakeSoundClips() {
    // In the order they are first needed: the menu's, then a run's, then the rest.
    SoundClips clips{
        {Effect("button", 0.05f, ButtonSamples), Effect("tick", 0.03f, TickSamples),
         Effect("missle", 0.7f, MissleSamples), Effect("pcikup", 0.175f, PickupSamples),
         Effect("boom", 0.9f, BoomSamples), Effect("hitGold", 0.15f, HitGoldSamples),
         Effect("switchCharacter", 0.4f, SwitchCharacterSamples),
         Effect("gameOver", 1.8f, GameOverSamples), Effect("rewarded", 0.495f, RewardedSamples),
         Effect("unlock", 0.78f, UnlockSamples)},
        Deferred("motor", kMusicRate, 1, EngineLoopSamples),
        {}};
    static constexpr Song songs[] = {
        {"Night Drive", 118, {0, -4, -7, -2}, {4, 2, 0, -99, 4, 5, 4, 2}, Wave::Square, 16},
        {"Overtake", 132, {-5, -5, 0, -2}, {0, 0, 7, 7, 5, 4, 2, -99}, Wave::Triangle, 16},
        {"Last Lane", 104, {0, 3, -2, -4}, {7, -99, 4, 5, 7, 9, 7, 4}, Wave::Saw, 12},
    };
    for (const Song& song : songs) {
        clips.music.push_back(Deferred(song.name, kMusicRate, SongSeconds(song),
                                       [&song] { return MusicSamples(song); }));
    }
    return clips;
}

void LoadSounds(Tarvo::SoundManager& sounds) {
    static const SoundClips clips = MakeSoundClips();
    Tarvo::Sound* slots[] = {&sounds.button,          &sounds.tick,     &sounds.missle,
                             &sounds.pcikup,          &sounds.boom,     &sounds.hitGold,
                             &sounds.switchCharacter, &sounds.gameOver, &sounds.rewarded,
                             &sounds.unlock};
    for (std::size_t i = 0; i < clips.effects.size(); ++i) slots[i]->clip = clips.effects[i];
    sounds.motorSound.clip = clips.motor;
    sounds.musicTracks.clear();
    for (const ClipPtr& track : clips.music) sounds.musicTracks.push_back({track, 0});
    // Once a world: the clips are the same on every load.
    bool& prepared = SceneContext::Current().Get<SoundsPrepared>().done;
    if (prepared || !Audio::Exists()) return;
    prepared = true;
    // The engine loop of every run first, then the effects as they are first needed. The track
    // the first frame plays is readied ahead of all of these, as every clip a play waits for is.
    std::vector<std::shared_ptr<const AudioClip>> all{clips.motor};
    all.insert(all.end(), clips.effects.begin(), clips.effects.end());
    all.insert(all.end(), clips.music.begin(), clips.music.end());
    Audio::Current().backend().PrepareAhead(std::move(all));
}

}  // namespace content
