/*
 * Sends taps through the platform's input to a button on a canvas and counts the clicks, once on
 * the button and once well away from it.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/Harness.h"

namespace lf {
namespace {

TEST(Platform, ATapOfTheGameReachesTheButtonUnderIt) {
    int clicks = 0;
    testing::Harness harness(1, 1.0 / 30.0, true);
    Screen::SetSize(540, 960);
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    auto& rect = GameObject::Create("Fire", canvas.transform()).AddComponent<RectTransform>();
    // Both anchors in the corner make the position an offset from it and sizeDelta the plain size.
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.anchoredPosition = {200, 200};  // reference pixels: 100, 100 on this screen
    rect.sizeDelta = {100, 100};
    rect.gameObject().AddComponent<Image>();
    rect.gameObject().AddComponent<Button>().onClick.Add([&] { ++clicks; });

    harness.Seconds(Button::kSettleSeconds);  // a button just shown ignores taps
    harness.platform().input().Tap({100, 100});
    harness.Frames(3);
    EXPECT_EQ(clicks, 1);
    // The button is about 50 screen pixels wide here, so this tap misses it and the count must
    // stay at 1.
    harness.platform().input().Tap({400, 800});
    harness.Frames(3);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace lf
