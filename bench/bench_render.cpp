#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <optional>

#include "SteadyFrames.h"
#include "app/Autopilot.h"
#include "content/Scene.h"
#include "platform/Platform.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/MeshHolder.h"
#include "platform/core/Scenes.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/window/Window.h"
#include "run/GameManager.h"

namespace {

constexpr int kMeshes = 300;
constexpr int kWidgets = 40;

// A road-like scene: a camera looking down a field of boxes and drums, and a HUD.
void BuildScene() {
    lf::GameObject& eye = lf::GameObject::Create("Main Camera");
    eye.SetTag("MainCamera");
    eye.transform().SetPosition({0, 6, -12});
    eye.transform().SetEulerAngles({15, 0, 0});
    eye.AddComponent<lf::Camera>().SetFarClipPlane(300);
    auto box = std::make_shared<lf::Mesh>(lf::BoxMesh({1.8f, 1.4f, 4}));
    auto drum = std::make_shared<lf::Mesh>(lf::CylinderMesh(0.8f, 2));
    for (int i = 0; i < kMeshes; ++i) {
        lf::GameObject& object = lf::GameObject::Create("Mesh");
        object.transform().SetPosition(
            {static_cast<float>(i % 5) * 4 - 8, 0.7f, static_cast<float>(i / 5) * 4});
        object.AddComponent<lf::MeshHolder>(i % 2 ? box : drum);
        object.AddComponent<lf::MeshRenderer>(
            lf::Material::Create("Paint", {0.2f + 0.1f * (i % 7), 0.5f, 0.9f - 0.1f * (i % 5), 1}));
    }
    lf::GameObject& canvas = lf::GameObject::Create("Canvas");
    canvas.AddComponent<lf::Canvas>();
    for (int i = 0; i < kWidgets; ++i) {
        auto& rect =
            lf::GameObject::Create("Widget", canvas.transform()).AddComponent<lf::RectTransform>();
        rect.anchorMin = rect.anchorMax = {0, 1};
        rect.anchoredPosition = {60.0f + 120.0f * static_cast<float>(i % 8),
                                 -80.0f - 120.0f * static_cast<float>(i / 8)};
        rect.sizeDelta = {100, 100};
        if (i % 2) {
            rect.gameObject().AddComponent<lf::Text>("x 12").fontSize = 40;
        } else {
            rect.gameObject().AddComponent<lf::Image>().color = {1, 0.6f, 0.1f, 0.8f};
        }
    }
}

// The game's own window, offscreen: the software rasteriser with no display.
std::unique_ptr<lf::Window> OpenWindow(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    lf::Debug::SetConsoleEnabled(false);
    std::string error;
    std::unique_ptr<lf::Window> window =
        lf::Window::Open({.size = lf::WindowSize{540, 960}}, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    lf::Screen::SetSize(window->width(), window->height());
    return window;
}

void RenderFrame(benchmark::State& state) {
    // Declared before the engine and the platform, so it is destroyed after them.
    const std::unique_ptr<lf::Window> window = OpenWindow(state);
    if (!window) return;
    lf::Engine engine;
    lf::Platform platform(engine, lf::PlatformMode::Windowed);
    BuildScene();
    for (int i = 0; i < 5; ++i) engine.Frame(1.0 / 30.0);
    // Finishes the drawing queued by the warm-up, so the first timed frame does not pay for it.
    glFinish();
    const long long before = bench::allocations.load();
    for (auto _ : state) {
        engine.Frame(1.0 / 30.0);
        glFinish();  // count the software rasteriser's work, not just its queue
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(bench::allocations.load() - before) /
        static_cast<double>(state.iterations());
    // Nothing in this scene is moved by the benchmark, so one reading after the loop is enough.
    state.counters["draw_calls"] = platform.renderer().drawCalls();
    state.counters["visible_meshes"] = platform.renderer().visibleRenderers();
}
BENCHMARK(RenderFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The real scene with the autopilot ten seconds into its first run (seed and frame time fixed,
// so every run sees the same road).
void DriveOntoTheRoad(lf::Engine& engine, lf::Platform& platform,
                      std::optional<lf::app::Autopilot>& autopilot) {
    content::RegisterScenes();
    lf::Scenes::LoadScene(content::kMainScene);
    engine.Frame(1.0 / 30.0);
    autopilot.emplace(engine, platform.input());
    GameManager::Instance()->StartGame();
    for (int i = 0; i < 300; ++i) engine.Frame(1.0 / 30.0);
    glFinish();
}

// A frame of the real scene drawn while the autopilot drives, with the HUD over it.
void RoadFrame(benchmark::State& state) {
    const std::unique_ptr<lf::Window> window = OpenWindow(state);
    if (!window) return;
    lf::Preferences::Use(lf::PrefsStore::OpenInMemory());
    lf::Preferences::SetInt("firstTime", 1);  // no tutorial over the screens
    lf::Engine engine({.seed = 18});
    lf::Platform platform(engine, lf::PlatformMode::Windowed);
    std::optional<lf::app::Autopilot> autopilot;
    DriveOntoTheRoad(engine, platform, autopilot);
    long long drawCalls = 0;
    for (auto _ : state) {
        engine.Frame(1.0 / 30.0);
        glFinish();
        drawCalls += platform.renderer().drawCalls();
    }
    state.counters["draw_calls"] =
        static_cast<double>(drawCalls) / static_cast<double>(state.iterations());
    state.counters["most_draw_calls"] = platform.renderer().mostDrawCalls();
    state.counters["crashes"] = static_cast<double>(autopilot->survivals().size());
}
BENCHMARK(RoadFrame)->Iterations(900)->Unit(benchmark::kMillisecond);

// The road drawn once more after each game frame, at a fraction of the way from the frame
// before, in hundredths: at 100 the latest frame as it stands; below, every pose, camera and
// interface item that moved in it blended. Only these drawings are timed.
void RoadDrawnBetweenFrames(benchmark::State& state) {
    const std::unique_ptr<lf::Window> window = OpenWindow(state);
    if (!window) return;
    lf::Preferences::Use(lf::PrefsStore::OpenInMemory());
    lf::Preferences::SetInt("firstTime", 1);
    lf::Engine engine({.seed = 18});
    lf::Platform platform(engine, lf::PlatformMode::Windowed);
    std::optional<lf::app::Autopilot> autopilot;
    DriveOntoTheRoad(engine, platform, autopilot);
    const double fraction = static_cast<double>(state.range(0)) / 100;
    for (auto _ : state) {
        state.PauseTiming();
        engine.Frame(1.0 / 30.0);
        glFinish();
        state.ResumeTiming();
        lf::Time::SetDrawFraction(fraction);
        platform.renderer().DrawFrame();
        glFinish();
        lf::Time::SetDrawFraction(1);
    }
}
BENCHMARK(RoadDrawnBetweenFrames)
    ->Arg(100)
    ->Arg(50)
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

// Takes what the renderer collects and draws none of it, so only our side is measured.
class DiscardingBackend final : public lf::RenderBackend {
  public:
    void BeginFrame(const lf::PixelRect&) override {}
    void DrawCamera(const lf::CameraView&, std::span<const lf::DrawItem>,
                    std::span<const lf::DrawItem>, std::span<lf::ParticleSystem* const>,
                    const lf::RenderSettings&) override {}
    void DrawInterface(std::span<const lf::InterfaceItem>) override {}
    void DrawOverlay(std::span<const lf::OverlayShape>) override {}
    void EndFrame() override {}
    void ReadPixels(const lf::RenderTexture*, lf::Texture&) override {}
    int drawCalls() const override { return 0; }
};

// The CPU side of drawing the same scene: culling, draw lists and canvas layout, without a
// GPU. (A headless run skips all of it: its null backend draws nothing.)
void SubmitFrameWithoutGpu(benchmark::State& state) {
    lf::Debug::SetConsoleEnabled(false);
    // There is no window to take a size from, so a portrait one is set by hand.
    lf::Screen::SetSize(540, 960);
    lf::Engine engine;
    lf::Renderer renderer(engine, std::make_unique<DiscardingBackend>());
    BuildScene();
    bench::RunSteadyFrames(state, engine, 1.0 / 30.0, 5);
    // Divides the whole frame by the 300 meshes, so the time spent on the 40 widgets is spread
    // over them too.
    state.counters["ns_per_mesh"] = bench::NanosecondsPer(state, kMeshes);
    state.counters["visible_meshes"] = renderer.visibleRenderers();
}
BENCHMARK(SubmitFrameWithoutGpu)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
