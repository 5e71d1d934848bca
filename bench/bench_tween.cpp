/*
 * Measures two costs of the tween system: a frame with a thousand tweens running, and the whole
 * life of one short tween. Both benchmarks build an engine, then a Tweens on that engine, then the
 * target objects. The first keeps its load constant, because its tweens loop without end and none
 * drops out; the second starts a fresh tween in each iteration.
 */
#include <benchmark/benchmark.h>

#include "SteadyFrames.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"

namespace {

constexpr int kTweens = 1000;
constexpr double kFrameTime = 1.0 / 30.0;

// A thousand endless yoyo tweens, scale and rotation by halves, as a busy interface would run.
void RunningTweensFrame(benchmark::State& state) {
    lf::Debug::SetConsoleEnabled(false);
    lf::Engine engine;
    lf::Tweens tweens(engine);
    for (int i = 0; i < kTweens; ++i) {
        lf::Transform& target = lf::GameObject::Create("widget").transform();
        if (i % 2 == 0) {
            lf::Tween::ScaleUniform(target, 1.1f, 0.5f)
                .SetEase(lf::Ease::InOutSine)
                .SetLoops(-1, lf::TweenLoop::Yoyo);
        } else {
            lf::Tween::Rotate(target, {0, 0, 8}, 0.5f).SetLoops(-1, lf::TweenLoop::Yoyo);
        }
    }
    bench::RunSteadyFrames(state, engine, kFrameTime, 10);
    state.counters["ns_per_tween"] = bench::NanosecondsPer(state, kTweens);
    state.counters["active"] = static_cast<double>(tweens.ActiveCount());
}
BENCHMARK(RunningTweensFrame)->Unit(benchmark::kMicrosecond);

// Starting a tween with a completion and running it to its end, pool warm.
void StartAndFinishATween(benchmark::State& state) {
    lf::Debug::SetConsoleEnabled(false);
    lf::Engine engine;
    lf::Tweens tweens(engine);
    lf::Transform& target = lf::GameObject::Create("panel").transform();
    int completions = 0;
    for (auto _ : state) {
        // The tween lasts 0.01 s and the frame below advances 1/30 s, about 0.033 s, so one frame
        // is longer than the whole tween.
        lf::Tween::ScaleUniform(target, 1.2f, 0.01f).OnComplete([&completions] { ++completions; });
        engine.Frame(kFrameTime);
    }
    benchmark::DoNotOptimize(completions);
}
BENCHMARK(StartAndFinishATween);

}  // namespace

BENCHMARK_MAIN();
