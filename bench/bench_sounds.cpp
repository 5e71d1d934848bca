#include <benchmark/benchmark.h>

#include "content/Sounds.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "services/SoundManager.h"

namespace {

// The game's sounds are made once per process, at the first scene's start; this is that
// first time (later loads only hand out the clips already made).
void SynthesiseSoundsAtStartUp(benchmark::State& state) {
    lf::Engine engine;
    Tarvo::SoundManager& sounds =
        lf::GameObject::Create("Sounds").AddComponent<Tarvo::SoundManager>();
    for (auto _ : state) content::LoadSounds(sounds);
    double seconds = 0;
    for (const Tarvo::Sound& track : sounds.musicTracks) seconds += track.clip->length();
    state.counters["music_seconds"] = seconds;
}
BENCHMARK(SynthesiseSoundsAtStartUp)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
