#include <benchmark/benchmark.h>

#include "content/Sounds.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "services/SoundManager.h"

namespace {

// The sound service's clips at the first scene's start: planned only, nothing made yet.
void LoadSoundsAtStartUp(benchmark::State& state) {
    lf::Engine engine;
    Tarvo::SoundManager& sounds =
        lf::GameObject::Create("Sounds").AddComponent<Tarvo::SoundManager>();
    for (auto _ : state) content::LoadSounds(sounds);
}
BENCHMARK(LoadSoundsAtStartUp)->Iterations(1)->Unit(benchmark::kMillisecond);

// Making every sound, as a run with a sound card does once (unless its cache has them).
void SynthesiseEverySound(benchmark::State& state) {
    lf::Engine engine;
    Tarvo::SoundManager& sounds =
        lf::GameObject::Create("Sounds").AddComponent<Tarvo::SoundManager>();
    content::LoadSounds(sounds);
    double seconds = 0;
    for (auto _ : state) {
        for (const Tarvo::Sound* sound :
             {&sounds.button, &sounds.gameOver, &sounds.tick, &sounds.rewarded, &sounds.unlock,
              &sounds.hitGold, &sounds.switchCharacter, &sounds.missle, &sounds.pcikup,
              &sounds.boom, &sounds.motorSound}) {
            benchmark::DoNotOptimize(sound->clip->samples().data());
        }
        for (const Tarvo::Sound& track : sounds.musicTracks) {
            benchmark::DoNotOptimize(track.clip->samples().data());
            seconds += track.clip->length();
        }
    }
    state.counters["music_seconds"] = seconds;
}
BENCHMARK(SynthesiseEverySound)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
