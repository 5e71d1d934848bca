/*
 * Measures the interface layer on a grid of labelled buttons: once for laying out the canvas, once
 * for sending a touch to a button. Both benchmarks create the engine and the pointer router before
 * BuildInterface makes the objects, then run one frame before anything is timed. Allocations are
 * taken as the difference of a shared running counter before and after the loop.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "SteadyFrames.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

constexpr int kPanels = 5;
constexpr int kButtonsPerPanel = 10;
// 5 panels of 10 buttons, doubled for the labels, make 100; the root and the panels are left out
// of the count.
constexpr int kWidgets = kPanels * kButtonsPerPanel * 2;  // each button has a label
constexpr double kFrameTime = 1.0 / 30.0;

lf::Canvas& BuildInterface() {
    lf::Screen::SetSize(1080, 1920);
    lf::GameObject& root = lf::GameObject::Create("Canvas");
    lf::Canvas& canvas = root.AddComponent<lf::Canvas>();
    for (int p = 0; p < kPanels; ++p) {
        lf::GameObject& panel = lf::GameObject::Create("panel", root.transform());
        panel.AddComponent<lf::RectTransform>().Stretch();
        for (int b = 0; b < kButtonsPerPanel; ++b) {
            lf::GameObject& button = lf::GameObject::Create("button", panel.transform());
            auto& rect = button.AddComponent<lf::RectTransform>();
            // Columns run from -400 to 410 in steps of 90 and rows from -600 to 600 in steps of
            // 300, so buttons 80 wide keep a gap of 10 and never overlap.
            rect.anchoredPosition = {b * 90.0f - 400, p * 300.0f - 600};
            rect.sizeDelta = {80, 80};
            button.AddComponent<lf::Image>();
            button.AddComponent<lf::Button>();
            lf::GameObject& label = lf::GameObject::Create("label", button.transform());
            label.AddComponent<lf::RectTransform>().Stretch();
            label.AddComponent<lf::Text>("Play");
        }
    }
    return canvas;
}

// The layout of an interface of 100 widgets into the renderer's draw data, as a renderer that
// draws asks of each canvas every frame.
void CanvasFrameWithoutInput(benchmark::State& state) {
    lf::Debug::SetConsoleEnabled(false);
    lf::Engine engine;
    lf::PointerRouter events;
    lf::Canvas& canvas = BuildInterface();
    engine.Frame(kFrameTime);
    canvas.Build(1);
    // Read after a first frame and a first build, so what those allocate stays out of the figure.
    const long long before = bench::allocations.load();
    for (auto _ : state) benchmark::DoNotOptimize(canvas.Build(1).size());
    state.counters["allocations_per_frame"] =
        static_cast<double>(bench::allocations.load() - before) /
        static_cast<double>(state.iterations());
    state.counters["ns_per_widget"] = bench::NanosecondsPer(state, kWidgets);
    // This extra build comes after the allocations were read, so it adds nothing to them.
    state.counters["drawn"] = static_cast<double>(canvas.Build(1).size());
}
BENCHMARK(CanvasFrameWithoutInput)->Unit(benchmark::kMicrosecond);

// A tap on the same canvas: a touch that begins and ends on a button.
void TapAButton(benchmark::State& state) {
    lf::Debug::SetConsoleEnabled(false);
    lf::Engine engine;
    lf::PointerRouter events;
    BuildInterface();
    engine.Frame(kFrameTime);
    // Half of 1080 by 1920 plus the first button's offset of (-400, -600) gives (140, 360).
    // Changing the screen size or the grid in BuildInterface means changing this point too.
    const lf::Vec2 point = lf::Vec2(540 - 400, 960 - 600);
    const long long before = bench::allocations.load();
    for (auto _ : state) {
        events.HandlePointer(0, lf::PointerPhase::Began, point);
        events.HandlePointer(0, lf::PointerPhase::Ended, point);
    }
    state.counters["allocations_per_tap"] =
        static_cast<double>(bench::allocations.load() - before) /
        static_cast<double>(state.iterations());
}
BENCHMARK(TapAButton)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
