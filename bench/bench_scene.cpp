#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "content/Scene.h"
#include "platform/Platform.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Log.h"
#include "platform/core/Scenes.h"
#include "platform/prefs/PlayerPrefs.h"
#include "run/GameManager.h"

namespace {

constexpr double kFrameTime = 1.0 / 30.0;

// One frame of the real scene in steady play: the vehicle drives and its camera follows, so
// the road recycles, the cars drive and look ahead, and the coins spin.
void MainSceneFrame(benchmark::State& state) {
    lf::Debug::SetConsoleEnabled(false);
    lf::PlayerPrefs::Use(lf::PrefsStore::OpenInMemory());
    lf::Engine engine;
    lf::Platform platform(engine, lf::PlatformMode::Headless);
    content::RegisterScenes();
    lf::SceneManager::LoadScene(content::kMainScene);
    engine.Frame(kFrameTime);
    GameManager::Instance()->StartGame();
    const auto frame = [&] { engine.Frame(kFrameTime); };
    // Two minutes of play first, so the pools and buffers reach their steady size.
    for (int i = 0; i < 3600; ++i) frame();

    const long long before = bench::allocations.load();
    for (auto _ : state) frame();
    state.counters["allocations_per_frame"] =
        static_cast<double>(bench::allocations.load() - before) /
        static_cast<double>(state.iterations());
}
BENCHMARK(MainSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
