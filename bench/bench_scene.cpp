#include <benchmark/benchmark.h>

#include "SteadyFrames.h"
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
    // Two minutes of play first, so the pools and buffers reach their steady size.
    bench::RunSteadyFrames(state, engine, kFrameTime, 3600);
}
BENCHMARK(MainSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
