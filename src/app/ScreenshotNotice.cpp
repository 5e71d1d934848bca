/*
 * Builds one hidden canvas with a strip and a label up front, then only switches it on and off.
 * Show sets the text, activates the canvas and stores a deadline; a hook in the engine's Animation
 * stage compares the real time with that deadline and hides the canvas once it is reached. The
 * engine must outlive the notice, because the destructor takes the hook back from it.
 */
#include "app/ScreenshotNotice.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace lf::app {

namespace {
constexpr double kShownSeconds = 4;
constexpr int kAboveEveryScreen = 1001;
}  // namespace

ScreenshotNotice::ScreenshotNotice(Engine& engine)
    : engine_(engine), hook_(engine.AddHook(FrameStage::Animation, [this] { HideWhenDue(); })) {
    GameObject& canvas = GameObject::Create("ScreenshotNotice");
    canvas.AddComponent<Canvas>().sortingOrder = kAboveEveryScreen;
    canvas.AddComponent<RectTransform>();
    KeepAcrossScenes(canvas);
    // Under the header, on a dark strip that every screen's picture shows through a little.
    GameObject& strip = GameObject::Create("Strip", canvas.transform());
    RectTransform& stripRect = strip.AddComponent<RectTransform>();
    stripRect.anchorMin = stripRect.anchorMax = stripRect.pivot = Vec2(0.5f, 1);
    // Anchor and pivot are both the top centre, so the strip covers 170 to 340 units below the
    // canvas's top edge.
    stripRect.anchoredPosition = Vec2(0, -170);
    stripRect.sizeDelta = Vec2(1040, 170);
    Image& backing = strip.AddComponent<Image>();
    backing.color = Color{0, 0, 0, 0.75f};
    backing.raycastTarget = false;
    GameObject& label = GameObject::Create("Message", strip.transform());
    RectTransform& rect = label.AddComponent<RectTransform>();
    rect.anchorMin = Vec2(0, 0);
    rect.anchorMax = Vec2(1, 1);
    // With stretched anchors this is relative to the strip: 1040 - 30 = 1010 wide, at full height.
    rect.sizeDelta = Vec2(-30, 0);
    Text& text = label.AddComponent<Text>();
    text.fontSize = 34;
    text.alignment = TextAlign::MiddleCenter;
    text.color = kWhite;
    text.shadowColor = Color{0, 0, 0, 0.9f};
    text.raycastTarget = false;
    canvas_ = canvas;
    text_ = text;
    canvas.SetActive(false);
}

ScreenshotNotice::~ScreenshotNotice() {
    // The hook's lambda holds this object's address, so it must not stay registered after it.
    engine_.RemoveHook(hook_);
}

void ScreenshotNotice::Show(const std::string& message) {
    if (!canvas_) return;
    text_->text = message;
    canvas_->SetActive(true);
    // Counted from the latest call, so a second message gets its full four seconds.
    hideAt_ = Time::realTimeSinceStart() + kShownSeconds;
}

void ScreenshotNotice::Hide() {
    if (canvas_) canvas_->SetActive(false);
}

bool ScreenshotNotice::shown() const {
    return canvas_ && canvas_->activeSelf();
}

const std::string& ScreenshotNotice::message() const {
    // Static because the caller receives a reference, which must stay valid after the return.
    static const std::string none;
    return text_ ? text_->text : none;
}

void ScreenshotNotice::HideWhenDue() {
    if (shown() && Time::realTimeSinceStart() >= hideAt_) canvas_->SetActive(false);
}

}  // namespace lf::app
