#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "app/Autopilot.h"
#include "content/Scene.h"
#include "platform/Platform.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/prefs/Preferences.h"
#include "platform/tween/Tweens.h"
#include "run/GameManager.h"

namespace {

constexpr double kFrameTime = 1.0 / 30.0;
// A seed whose first run ends in a crash, so the first figure already holds what a crash keeps
// for the rest of the session (the picture of the share panel).
constexpr std::uint64_t kSeed = 1;
// Each run is cut here with a game over, so a hundred restarts take minutes of game time,
// not hours; the autopilot then taps restart as after any crash.
constexpr double kLongestRun = 120;
// Ten seconds of driving from the start of a run, where no contact ends it yet.
constexpr int kMeasuredFrames = 300;
constexpr int kSettlingFrames = 30;

// One process plays on from one figure to the next, as a long session does.
struct Session {
    Session() {
        lf::Debug::SetConsoleEnabled(false);
        lf::Preferences::Use(lf::PrefsStore::OpenInMemory());
        lf::Preferences::SetInt("firstTime", 1);
        content::RegisterScenes();
        lf::Scenes::LoadScene(content::kMainScene);
        engine.Frame(kFrameTime);
        autopilot = std::make_unique<lf::app::Autopilot>(engine, platform.input());
        GameManager::Instance()->StartGame();
        run = GameManager::Instance();
        runStartedAt = lf::Time::time();
    }
    ~Session() {
        autopilot.reset();
        lf::Preferences::Use(nullptr);
    }

    void PlayUntilRestart(int restart) {
        while (restarts < restart) {
            engine.Frame(kFrameTime);
            // Every measured run gets the same road, so only what the restarts left behind
            // tells the figures apart.
            if (restarts == restart - 1 && lf::Scenes::HasPendingLoad()) {
                lf::Random::InitState(kSeed);
            }
            if (GameManager::Instance() != run.get()) {
                run = GameManager::Instance();
                runStartedAt = lf::Time::time();
                ++restarts;
            } else if (run->GameState() == GameState::Playing &&
                       lf::Time::time() - runStartedAt > kLongestRun) {
                run->GameOver();
            }
        }
        for (int i = 0; i < kSettlingFrames; ++i) engine.Frame(kFrameTime);
    }

    lf::Engine engine{{.seed = kSeed}};
    lf::Platform platform{engine, lf::PlatformMode::Headless};
    std::unique_ptr<lf::app::Autopilot> autopilot;
    lf::Ref<GameManager> run;
    double runStartedAt = 0;
    int restarts = 0;
};

Session& TheSession() {
    static Session session;
    return session;
}

double MegabytesOnTheHeap() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1 << 20);
}

double ResidentMegabytes() {
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// The frames measured, apart from everything else: measure.sh counts the instructions of each
// call to this function under valgrind.
[[gnu::noinline]] void MeasuredFrames(lf::Engine& engine) {
    for (int i = 0; i < kMeasuredFrames; ++i) engine.Frame(kFrameTime);
}

// A frame of driving at the start of a run, after 1, 10 and 100 restarts in one process: each
// restart reloads the scene, and must leave nothing behind for the frames after it.
void FrameAfterRestarts(benchmark::State& state) {
    Session& session = TheSession();
    session.PlayUntilRestart(static_cast<int>(state.range(0)));
    const double heap = MegabytesOnTheHeap();
    const double resident = ResidentMegabytes();
    const std::size_t objects = lf::World::Current().ObjectCount();
    const std::size_t tweens = lf::Tweens::Current().ActiveCount();
    for (auto _ : state) MeasuredFrames(session.engine);
    state.counters["frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kMeasuredFrames,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["heap_MB"] = heap;
    state.counters["resident_MB"] = resident;
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["tweens"] = static_cast<double>(tweens);
}
BENCHMARK(FrameAfterRestarts)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
