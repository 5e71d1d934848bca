/*
 * Checks drawn text by counting pixels. The fixture puts a white label over a grey backdrop that
 * fills the screen; each test changes the label, draws a frame through one of the helpers and
 * compares the white and black pixels found. This covers shadows, scaling and shrinking to fit,
 * the last also against the rectangle that TextMetrics reports.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "GlFixture.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMetrics.h"

namespace lf::testing {
namespace {

struct TextPicture : GlFixture {
    // White text on mid grey, the whole screen; counts the white and the black pixels.
    struct Counts {
        int white = 0;
        int black = 0;
    };

    // Initialised after the GlFixture base has been constructed, so the engine that Build puts its
    // objects into is already there.
    Text& text = Build();

    Text& Build() {
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        auto& backdrop = GameObject::Create("Backdrop", canvas.transform());
        backdrop.AddComponent<RectTransform>().Stretch();
        // Mid grey lies between the limits of 0.1 and 0.9 used below, so the backdrop counts as
        // neither white nor black.
        backdrop.AddComponent<Image>().color = {0.5f, 0.5f, 0.5f, 1};
        auto& label = GameObject::Create("Label", canvas.transform());
        label.AddComponent<RectTransform>().sizeDelta = {600, 300};
        Text& made = label.AddComponent<Text>("MW");
        made.fontSize = 120;
        made.color = kWhite;
        return made;
    }

    // The leftmost and rightmost columns that hold white pixels.
    std::pair<int, int> WhiteColumns() {
        driver->RunFrames(1);
        const Texture shot = Screenshot();
        // Starts as an impossible range, so a picture without white comes back with its first
        // column greater than its second.
        std::pair<int, int> columns{shot.width(), -1};
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const Color c = shot.GetPixel(x, y);
                if (c.x <= 0.9f || c.y <= 0.9f) continue;
                columns.first = std::min(columns.first, x);
                columns.second = std::max(columns.second, x);
            }
        }
        return columns;
    }

    // Runs a frame before reading, so changes made to the label since the last call are in the
    // picture.
    Counts Draw() {
        driver->RunFrames(1);
        const Texture shot = Screenshot();
        Counts counts;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const Color c = shot.GetPixel(x, y);
                if (c.x > 0.9f && c.y > 0.9f) ++counts.white;
                if (c.x < 0.1f && c.y < 0.1f) ++counts.black;
            }
        }
        return counts;
    }
};

TEST_F(TextPicture, AShadowIsDrawnUnderTheTextOnlyWhenItHasAColour) {
    ASSERT_TRUE(window);
    const Counts plain = Draw();
    EXPECT_GT(plain.white, 0);
    EXPECT_EQ(plain.black, 0);
    text.shadowColor = {0, 0, 0, 1};
    // Moves the copy right and down, so part of it shows beside the white letters instead of being
    // hidden under them.
    text.shadowDistance = {12, -12};
    const Counts shadowed = Draw();
    EXPECT_GT(shadowed.black, plain.white / 4) << "the offset copy shows beside the text";
    EXPECT_NEAR(shadowed.white, plain.white, plain.white / 10) << "the text itself stays on top";
}

TEST_F(TextPicture, TextGrowsWithItsRectanglesScale) {
    ASSERT_TRUE(window);
    const Counts normal = Draw();
    text.transform().SetLocalScale({2, 2, 1});
    const Counts doubled = Draw();
    // Doubling both sides makes four times the area. The allowance is one normal area: 5000 white
    // pixels may become 15000 to 25000, which still rules out growth along one side only.
    EXPECT_NEAR(doubled.white, normal.white * 4, normal.white) << "twice as wide and as tall";
}

TEST_F(TextPicture, ANumberThatShrinksToFitIsDrawnInsideItsRectangleWhereTheMeasureSays) {
    ASSERT_TRUE(window);
    text.text = "2147483647";
    RectTransform& rect = *text.GetComponent<RectTransform>();
    rect.sizeDelta = {300, 300};
    const Rect place = rect.screenRect();
    const auto [wideLeft, wideRight] = WhiteColumns();
    // Proves that the number is too wide at its own size; otherwise the checks after shrinking
    // would pass without any shrinking.
    EXPECT_LT(wideLeft, place.min.x) << "at its size it runs out of its place";
    text.shrinkToFit = true;
    const auto [left, right] = WhiteColumns();
    EXPECT_GE(left, place.min.x - 1);
    EXPECT_LE(right, place.max().x + 1);
    // Screen pixels per interface unit, from the width of 300 set above: a place 150 pixels wide
    // gives 0.5. The two numbers must change together.
    const float scale = place.size.x / 300;
    const Rect measured = TextMetrics::DrawnRect(text, place, scale);
    EXPECT_NEAR(measured.size.x, place.size.x, 1) << "as wide as the place";
    EXPECT_NEAR(static_cast<float>(right - left), measured.size.x, 0.1f * measured.size.x)
        << "the drawn digits span what the measure says";
}

}  // namespace
}  // namespace lf::testing
