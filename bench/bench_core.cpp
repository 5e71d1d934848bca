/*
 * Times a frame over a thousand objects that carry one behaviour each, and an event raised to ten
 * listeners. The two scene benchmarks share one template and differ only in the behaviour they
 * attach, so the gap between them is what resuming a coroutine costs over a nearly empty update.
 */
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "SteadyFrames.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {

constexpr int kBehaviours = 1000;
constexpr double kFrameTime = 1.0 / 30.0;

class Idle : public lf::Behaviour {
  public:
    // Passing `this` on keeps the compiler from treating the update as empty.
    void Update() override { benchmark::DoNotOptimize(this); }
};

class Waiting : public lf::Behaviour {
  public:
    void Start() override { StartCoroutine(EveryFrame()); }
    lf::Sequence EveryFrame() {
        for (;;) {
            // The loop has no exit: each pass counts one resume, then suspends until the next
            // frame.
            ++resumes;
            co_await lf::NextFrame();
        }
    }
    long resumes = 0;
};

template <class B>
void SteadyFrames(benchmark::State& state) {
    lf::Debug::SetConsoleEnabled(false);
    lf::Engine engine;
    for (int i = 0; i < kBehaviours; ++i) lf::GameObject::Create("object").AddComponent<B>();
    bench::RunSteadyFrames(state, engine, kFrameTime, 10);
    state.counters["ns_per_behaviour"] = bench::NanosecondsPer(state, kBehaviours);
}

void IdleSceneFrame(benchmark::State& state) {
    SteadyFrames<Idle>(state);
}
BENCHMARK(IdleSceneFrame)->Unit(benchmark::kMicrosecond);

// ns_per_behaviour here is the cost of one resume (plus its share of the frame).
void ResumeSequencesWaitingAFrame(benchmark::State& state) {
    SteadyFrames<Waiting>(state);
}
BENCHMARK(ResumeSequencesWaitingAFrame)->Unit(benchmark::kMicrosecond);

struct Listener {
    void Heard(int value) { total += value; }
    long total = 0;
};

void RaiseEventWithTenListeners(benchmark::State& state) {
    lf::Event<int> event;
    Listener listeners[10];
    for (Listener& listener : listeners) event.Add(listener, &Listener::Heard);
    const long long before = bench::allocations.load();
    for (auto _ : state) event.Raise(1);
    state.counters["allocations_per_raise"] =
        static_cast<double>(bench::allocations.load() - before) /
        static_cast<double>(state.iterations());
    // Using one total after the loop keeps the listeners' additions from being dropped as dead
    // work.
    benchmark::DoNotOptimize(listeners[0].total);
}
BENCHMARK(RaiseEventWithTenListeners);

}  // namespace

BENCHMARK_MAIN();
