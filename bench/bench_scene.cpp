#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "SteadyFrames.h"
#include "app/Autopilot.h"
#include "content/Scene.h"
#include "platform/Platform.h"
#include "platform/core/BlockPool.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/prefs/Preferences.h"
#include "run/GameManager.h"

namespace {

constexpr double kFrameTime = 1.0 / 30.0;
// A seed on which the autopilot drives for minutes before its first crash.
constexpr std::uint64_t kLongRunSeed = 18;
// Three minutes of driving, once: the scene is built once per process.
constexpr int kMeasuredFrames = 5400;
constexpr long long kMostFramesLeftOut = 3000;

struct TemporaryFolder {
    std::filesystem::path path;
    TemporaryFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lanefire-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TemporaryFolder() {
        lf::Preferences::Use(nullptr);  // closes the store first
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
};

double ThreadProcessorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

bool Driving() {
    return GameManager::Instance() && GameManager::Instance()->GameState() == GameState::Playing;
}

// One frame of the real scene in steady play, driven by the autopilot: the vehicle dodges and
// fires, the road recycles, the cars drive and look ahead, the coins spin. Only driving frames
// are timed and counted; a crash's game-over screen and the restart's reload are left out.
void MainSceneFrame(benchmark::State& state) {
    lf::Debug::SetConsoleEnabled(false);
    // A store in a file, as the game has: the best score and the coins are written through.
    const TemporaryFolder folder;
    lf::Preferences::Use(folder.path.empty() ? lf::PrefsStore::OpenInMemory()
                                             : lf::PrefsStore::Open(lf::PrefsFileIn(folder.path)));
    lf::Preferences::SetInt("firstTime", 1);  // no tutorial over the screens
    lf::Engine engine({.seed = kLongRunSeed});
    lf::Platform platform(engine, lf::PlatformMode::Headless);
    content::RegisterScenes();
    lf::Scenes::LoadScene(content::kMainScene);
    engine.Frame(kFrameTime);
    lf::app::Autopilot autopilot(engine, platform.input());
    GameManager::Instance()->StartGame();
    // A minute of play first, so the pools and buffers reach their steady size.
    for (int i = 0; i < 1800; ++i) engine.Frame(kFrameTime);
    const bool trace = bench::TracingWanted();
    if (trace) bench::TraceAllocation();  // loads what backtrace() needs before the count
    long long allocations = 0;
    long long growths = 0;
    long long driven = 0;
    long long skipped = 0;
    double wallSeconds = 0;
    double processorSeconds = 0;
    for (auto _ : state) {
        while (!Driving()) {
            state.PauseTiming();
            engine.Frame(kFrameTime);
            ++skipped;
            state.ResumeTiming();
            if (skipped > kMostFramesLeftOut) {
                state.SkipWithError("the autopilot stopped driving");
                return;
            }
        }
        const long long before = bench::allocations.load();
        const long long grownBefore = static_cast<long long>(lf::PoolGrowths());
        bench::tracing = trace;
        const auto wallBefore = std::chrono::steady_clock::now();
        const double processorBefore = ThreadProcessorSeconds();
        engine.Frame(kFrameTime);
        processorSeconds += ThreadProcessorSeconds() - processorBefore;
        wallSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
        bench::tracing = false;
        allocations += bench::allocations.load() - before;
        growths += static_cast<long long>(lf::PoolGrowths()) - grownBefore;
        ++driven;
    }
    // Every allocation counts, a pool's growth too (one allocation, when it holds more at once
    // than ever before); the growths are also shown on their own.
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(driven);
    state.counters["pool_growths"] = static_cast<double>(growths);
    state.counters["crashes"] = static_cast<double>(autopilot.survivals().size());
    state.counters["frames_left_out"] = static_cast<double>(skipped);
    // Game seconds per second of driving frames: on the wall clock, which a busy machine
    // stretches, and on the main thread's processor time, which it does not.
    const double gameSeconds = kFrameTime * static_cast<double>(driven);
    state.counters["x_real_time_wall"] = gameSeconds / wallSeconds;
    state.counters["x_real_time_processor"] = gameSeconds / processorSeconds;
}
BENCHMARK(MainSceneFrame)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
