/*
 * Builds a hidden text label on its own canvas and rewrites it from the frame statistics and the
 * renderer's draw-call count while it is shown. The constructor registers a per-frame hook that
 * calls Refresh, which returns at once while the canvas is inactive. Toggle flips the canvas,
 * whose active flag is the only record of visibility.
 */
#include "app/FrameStatsOverlay.h"

#include <cstdio>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "platform/system/FrameStats.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace lf::app {

namespace {
constexpr double kRefreshSeconds = 0.5;
constexpr int kAboveEveryScreen = 1000;
}  // namespace

FrameStatsOverlay::FrameStatsOverlay(Engine& engine, const FrameStats& stats,
                                     const Renderer& renderer)
    : engine_(engine),
      stats_(stats),
      renderer_(renderer),
      hook_(engine.AddHook(FrameStage::Animation, [this] { Refresh(); })) {
    GameObject& canvas = GameObject::Create("FrameStatsOverlay");
    canvas.AddComponent<Canvas>().sortingOrder = kAboveEveryScreen;
    canvas.AddComponent<RectTransform>();
    KeepAcrossScenes(canvas);
    GameObject& label = GameObject::Create("Figures", canvas.transform());
    RectTransform& rect = label.AddComponent<RectTransform>();
    // The strip under the header is free on every screen; the advert banner takes the bottom.
    rect.anchorMin = rect.anchorMax = rect.pivot = Vec2(0, 1);
    // Anchors and pivot share the top-left corner, so the label starts 20 units in and 152 down.
    rect.anchoredPosition = Vec2(20, -152);
    rect.sizeDelta = Vec2(1040, 72);
    Text& text = label.AddComponent<Text>();
    text.fontSize = 28;
    text.alignment = TextAlign::UpperLeft;
    text.color = kWhite;
    text.shadowColor = Color{0, 0, 0, 0.8f};
    text.raycastTarget = false;
    canvas_ = canvas;
    text_ = text;
    canvas.SetActive(false);
}

FrameStatsOverlay::~FrameStatsOverlay() {
    // The hook's lambda holds `this`, so it must not outlive the overlay.
    engine_.RemoveHook(hook_);
}

bool FrameStatsOverlay::shown() const {
    // A missing canvas counts as hidden, which stops Refresh before it reaches `text_`.
    return canvas_ && canvas_->activeSelf();
}

void FrameStatsOverlay::Toggle() {
    if (!canvas_) return;
    canvas_->SetActive(!canvas_->activeSelf());
    // Clears the deadline, so a quick hide and show doesn't leave old figures up until it passes.
    nextRefresh_ = 0;
}

void FrameStatsOverlay::Refresh() {
    if (!shown() || Time::realTimeSinceStart() < nextRefresh_) return;
    // Counted from now, so a late frame causes no catch-up: refreshed at 10.2 s, next due at 10.7
    // s.
    nextRefresh_ = Time::realTimeSinceStart() + kRefreshSeconds;
    const FrameStats::Summary summary = stats_.Summarise();
    char text[200];
    // Times are scaled from seconds to milliseconds, 0.0167 becoming 16.7; output beyond the
    // buffer is cut off.
    std::snprintf(text, sizeof text,
                  "%.0f drawn and %.0f game frames a second, %d draw calls\n%zu game frames, "
                  "median %.1f ms, 99%% %.1f ms, longest %.1f ms",
                  summary.drawnPerSecond, summary.gamePerSecond, renderer_.drawCalls(),
                  summary.frames, summary.median * 1e3, summary.percentile99 * 1e3,
                  summary.longest * 1e3);
    text_->text = text;
}

}  // namespace lf::app
