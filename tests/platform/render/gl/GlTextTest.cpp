/*
 * Draws the letters "MW" in white on a grey backdrop through the GL renderer and judges the result
 * by counting pixels, not by comparing with a stored picture. The fixture builds the canvas once;
 * each test draws, changes the text, draws again and compares the two counts.
 */
#include <gtest/gtest.h>

#include "GlFixture.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace lf::testing {
namespace {

struct TextPicture : GlFixture {
    // White text on mid grey, the whole screen; counts the white and the black pixels.
    struct Counts {
        int white = 0;
        int black = 0;
    };

    // The initializer runs once the GlFixture base is constructed and before the test body, so the
    // scene already exists when the body checks window.
    Text& text = Build();

    Text& Build() {
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        auto& backdrop = GameObject::Create("Backdrop", canvas.transform());
        backdrop.AddComponent<RectTransform>().Stretch();
        backdrop.AddComponent<Image>().color = {0.5f, 0.5f, 0.5f, 1};
        auto& label = GameObject::Create("Label", canvas.transform());
        label.AddComponent<RectTransform>().sizeDelta = {600, 300};
        Text& made = label.AddComponent<Text>("MW");
        made.fontSize = 120;
        made.color = kWhite;
        return made;
    }

    Counts Draw() {
        driver->RunFrames(1);
        const Texture shot = Screenshot();
        Counts counts;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const Color c = shot.GetPixel(x, y);
                // The 0.5 backdrop passes neither test, and a glyph edge blended from white and
                // grey stays at 0.5 or above, so black pixels can come only from the shadow.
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
    // Doubling both sides gives four times the area; the tolerance of one normal count accepts
    // three to five times.
    EXPECT_NEAR(doubled.white, normal.white * 4, normal.white) << "twice as wide and as tall";
}

}  // namespace
}  // namespace lf::testing
