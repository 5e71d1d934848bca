/*
 * Checks the arithmetic that fits a 540 x 960 picture into a window and maps window points back
 * onto it. Letterbox gives the picture's place in pixels, and WindowToPicture uses that rectangle
 * to turn a click into picture coordinates.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Screen.h"
#include "platform/input/DesktopInput.h"

namespace lf {
namespace {

struct LetterboxCase {
    const char* name;
    int roomWidth;
    int roomHeight;
    PixelRect expected;
};

class LetterboxTest : public ::testing::TestWithParam<LetterboxCase> {};

TEST_P(LetterboxTest, KeepsThePhonesShapeCentredWithBarsOnTwoSides) {
    const LetterboxCase& c = GetParam();
    EXPECT_EQ(Letterbox(c.roomWidth, c.roomHeight, 540, 960), c.expected);
}

// The tighter side sets the scale, and fractions are dropped. In 1920 x 1080 the width is 1080 *
// 540 / 960 = 607.5, so 607, and the left bar is (1920 - 607) / 2 = 656.5, so 656.
INSTANTIATE_TEST_SUITE_P(
    Rooms, LetterboxTest,
    ::testing::Values(LetterboxCase{"TheWindowsOwnShape", 540, 960, {0, 0, 540, 960}},
                      LetterboxCase{"AFullScreen1280x1024", 1280, 1024, {352, 0, 576, 1024}},
                      LetterboxCase{"AFullScreen1920x1080", 1920, 1080, {656, 0, 607, 1080}},
                      LetterboxCase{"ATallNarrowWindow", 400, 1000, {0, 144, 400, 711}},
                      LetterboxCase{"NoRoomAtAll", 0, 0, {0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// A full screen of 1280 x 1024 with the picture between bars 352 pixels wide.
TEST(WindowToPicture, MapsAClickOntoThePictureBetweenTheBars) {
    const PixelRect picture = Letterbox(1280, 1024, 540, 960);
    // The left bar is taken off x, 640 - 352 = 288, and y is turned to grow upwards: 1024 - 512 =
    // 512.
    EXPECT_EQ(WindowToPicture({640, 512}, 1, 1024, picture), (Vec2{288, 512})) << "the centre";
    EXPECT_EQ(WindowToPicture({352, 0}, 1, 1024, picture), (Vec2{0, 1024})) << "top left";
    EXPECT_EQ(WindowToPicture({928, 1024}, 1, 1024, picture), (Vec2{576, 0})) << "bottom right";
    EXPECT_LT(WindowToPicture({100, 500}, 1, 1024, picture).x, 0) << "the left bar is outside";
    EXPECT_GT(WindowToPicture({1200, 500}, 1, 1024, picture).x, 576) << "and so is the right";
    // On a high-DPI screen the window's points are two pixels each.
    const PixelRect sharp = Letterbox(2560, 2048, 540, 960);
    // Scaled first, x is 640 * 2 = 1280; the bar is (2560 - 1152) / 2 = 704 wide, which leaves
    // 576.
    EXPECT_EQ(WindowToPicture({640, 512}, 2, 2048, sharp), (Vec2{576, 1024}));
}

}  // namespace
}  // namespace lf
