#pragma once

// The measurement every frame benchmark shares. Include from exactly one file of a benchmark
// executable (it brings the allocation counter).

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "platform/core/Engine.h"

namespace bench {

// Runs `warmFrames` frames so pools and buffers reach their steady size, then times one frame
// per iteration and reports the heap allocations per frame under `allocationsCounter`.
inline void RunSteadyFrames(benchmark::State& state, lf::Engine& engine, double frameTime,
                            int warmFrames,
                            const char* allocationsCounter = "allocations_per_frame") {
    for (int i = 0; i < warmFrames; ++i) engine.Frame(frameTime);
    const long long before = allocations.load();
    for (auto _ : state) engine.Frame(frameTime);
    state.counters[allocationsCounter] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}

// Nanoseconds per item, with `items` handled in every iteration.
inline benchmark::Counter NanosecondsPer(const benchmark::State& state, double items) {
    return benchmark::Counter(static_cast<double>(state.iterations()) * items,
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace bench
