#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "SteadyFrames.h"
#include "app/Autopilot.h"
#include "content/Roster.h"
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
    // Each character's model is built on its first showing, a first-time load, not steady play.
    for (const lf::Template& character : content::Roster()) character.Prepare();
    // A minute of play first, so the pools and buffers reach their steady size.
    for (int i = 0; i < 1800; ++i) engine.Frame(kFrameTime);
    const bool trace = bench::TracingWanted();
    if (trace) bench::TraceAllocation();  // loads what backtrace() needs before the count
    long long allocations = 0;
    long long growths = 0;
    long long driven = 0;
    long long skipped = 0;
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
        engine.Frame(kFrameTime);
        bench::tracing = false;
        allocations += bench::allocations.load() - before;
        growths += static_cast<long long>(lf::PoolGrowths()) - grownBefore;
        ++driven;
    }
    // Each growth is one allocation, made when a pool holds more at once than ever before:
    // counted apart, so every other allocation of a driving frame shows.
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations - growths) / static_cast<double>(driven);
    state.counters["pool_growths"] = static_cast<double>(growths);
    state.counters["crashes"] = static_cast<double>(autopilot.survivals().size());
    state.counters["frames_left_out"] = static_cast<double>(skipped);
    // Game seconds per real second of driving frames.
    state.counters["x_real_time"] =
        benchmark::Counter(kFrameTime, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(MainSceneFrame)->Iterations(kMeasuredFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
