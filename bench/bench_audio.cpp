#include <benchmark/benchmark.h>

#include <cstdlib>

#include "AllocationCounter.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SdlMixerBackend.h"
#include "platform/audio/Synth.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace {

// A coin pickup: a quarter-second clip played over the others, a frame of 0.1 s every eight
// plays so that voices end and their places are reused as in play.
void PlayOneShotOnTheNullBackend(benchmark::State& state) {
    lf::Debug::SetConsoleEnabled(false);
    lf::Engine engine;
    lf::Audio audio(std::make_unique<lf::NullAudioBackend>());
    auto& source = lf::GameObject::Create("sfx").AddComponent<lf::AudioSource>();
    const auto clip =
        lf::synth::MakeClip("coin", lf::synth::Tone(lf::synth::Wave::Sine, 880, 0.25f));
    for (int i = 0; i < 64; ++i) {
        source.PlayOneShot(clip, 0.5f);
        if (i % 8 == 7) engine.Frame(0.1);
    }
    const long long before = bench::allocations.load();
    long long plays = 0;
    for (auto _ : state) {
        source.PlayOneShot(clip, 0.5f);
        if (++plays % 8 == 0) engine.Frame(0.1);
    }
    state.counters["allocations_per_play"] =
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(plays);
}
BENCHMARK(PlayOneShotOnTheNullBackend);

// The same through SDL_mixer on the dummy driver; the source is stopped every 16 plays so
// that channels free up. The clip is converted once, at its first play.
void PlayOneShotOnSdlMixer(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    lf::Debug::SetConsoleEnabled(false);
    lf::Engine engine;
    auto backend = lf::SdlMixerBackend::Open();
    if (!backend) {
        state.SkipWithError("SDL_mixer did not open");
        return;
    }
    lf::Audio audio(std::move(backend));
    auto& source = lf::GameObject::Create("sfx").AddComponent<lf::AudioSource>();
    const auto clip =
        lf::synth::MakeClip("coin", lf::synth::Tone(lf::synth::Wave::Sine, 880, 0.25f));
    source.PlayOneShot(clip);
    source.Stop();
    const long long before = bench::allocations.load();
    long long plays = 0;
    for (auto _ : state) {
        source.PlayOneShot(clip, 0.5f);
        if (++plays % 16 == 0) source.Stop();
    }
    state.counters["allocations_per_play"] =
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(plays);
}
BENCHMARK(PlayOneShotOnSdlMixer);

}  // namespace

BENCHMARK_MAIN();
