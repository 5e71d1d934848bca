#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Text.h"
#include "platform/ui/TextMetrics.h"

namespace lf {
namespace {

// A bold text, on no object: the measures need none.
struct Sized {
    Sized(const std::string& content, float fontSize, bool shrinks) : text(content) {
        text.fontSize = fontSize;
        text.bold = true;
        text.shrinkToFit = shrinks;
    }
    Text text;
};

TEST(TextMetrics, WidthsGrowWithTheFontSizeAndTheLongestLineCounts) {
    const float one = TextMetrics::LineWidth("8", 10, true);
    EXPECT_GT(one, 3);
    EXPECT_LT(one, 10);
    EXPECT_FLOAT_EQ(TextMetrics::LineWidth("88", 20, true), 4 * one);
    EXPECT_GT(TextMetrics::LineWidth("8", 10, true), TextMetrics::LineWidth("8", 10, false));
    EXPECT_FLOAT_EQ(TextMetrics::WidestLine(Sized("8\n888\n88", 10, false).text, 10), 3 * one);
}

struct FitCase {
    const char* name;
    bool shrinks;
    float width;  // of the place, in digits of the text's own size
    float drawnSize;
};

class ShrinkToFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(ShrinkToFit, DrawsSmallerOnlyWhatWouldNotFit) {
    const FitCase& c = GetParam();
    const Sized sized("2147483647", 100, c.shrinks);
    const Text& text = sized.text;
    const float digit = TextMetrics::LineWidth("0", 100, true);
    EXPECT_NEAR(TextMetrics::DrawnFontSize(text, c.width * digit), c.drawnSize, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Places, ShrinkToFit,
                         ::testing::Values(FitCase{"Roomy", true, 12, 100},
                                           FitCase{"Exact", true, 10, 100},
                                           FitCase{"HalfTheRoom", true, 5, 50},
                                           FitCase{"NoRoom", true, 0, 0},
                                           FitCase{"FixedSize", false, 5, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

struct AlignCase {
    TextAlign alignment;
    float left;    // of the drawn rectangle, from the place's left
    float bottom;  // from the place's bottom
};

class DrawnRectangle : public ::testing::TestWithParam<AlignCase> {};

TEST_P(DrawnRectangle, LiesInItsPlaceAsTheAlignmentSays) {
    Sized sized("88", 10, false);
    Text& text = sized.text;
    text.alignment = GetParam().alignment;
    const float width = TextMetrics::LineWidth("88", 20, true);
    const float height = TextMetrics::LineHeight(20, true);
    // A place of 200 x 100 screen units, two of them to a font unit.
    const Rect drawn = TextMetrics::DrawnRect(text, {{1000, 500}, {200, 100}}, 2);
    EXPECT_NEAR(drawn.size.x, width, 1e-3f);
    EXPECT_NEAR(drawn.size.y, height, 1e-3f);
    EXPECT_NEAR(drawn.min.x - 1000,
                GetParam().left < 0 ? 200 - width : GetParam().left * (200 - width), 1e-3f);
    EXPECT_NEAR(drawn.min.y - 500,
                GetParam().bottom < 0 ? 100 - height : GetParam().bottom * (100 - height), 1e-3f);
}

// -1 for the far side; otherwise the share of the free room left on the near side.
INSTANTIATE_TEST_SUITE_P(Alignments, DrawnRectangle,
                         ::testing::Values(AlignCase{TextAlign::UpperLeft, 0, -1},
                                           AlignCase{TextAlign::MiddleCenter, 0.5f, 0.5f},
                                           AlignCase{TextAlign::LowerRight, -1, 0},
                                           AlignCase{TextAlign::MiddleLeft, 0, 0.5f}));

}  // namespace
}  // namespace lf
