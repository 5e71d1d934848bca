#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/window/Window.h"

namespace lf {
namespace {

struct FitCase {
    WindowSize wanted;
    WindowSize room;
    WindowSize expected;
};

class FitInsideTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitInsideTest, KeepsTheShapeAndNeverGrows) {
    const FitCase& c = GetParam();
    const WindowSize fitted = FitInside(c.wanted, c.room);
    EXPECT_EQ(fitted.width, c.expected.width);
    EXPECT_EQ(fitted.height, c.expected.height);
}

// The tighter side sets the factor and fractions are dropped: 728 / 960 * 540 = 409.5 gives 409. A
// room of zero leaves the wanted size alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitInsideTest,
    ::testing::Values(FitCase{{540, 960}, {1920, 1080}, {540, 960}},  // room to spare
                      FitCase{{540, 960}, {1366, 768}, {432, 768}},   // a laptop screen
                      FitCase{{540, 960}, {1366, 728}, {409, 728}},   // less its panel
                      FitCase{{540, 960}, {400, 2000}, {400, 711}},   // a narrow one
                      FitCase{{800, 600}, {640, 480}, {640, 480}},
                      FitCase{{540, 960}, {0, 0}, {540, 960}}),  // no display size known
    [](const auto& info) {
        // The test names come from the room alone, and GoogleTest needs them unique, so two cases
        // may not share a room.
        const WindowSize room = info.param.room;
        return "Into" + std::to_string(room.width) + "x" + std::to_string(room.height);
    });

struct OpeningCase {
    const char* name;
    std::optional<WindowSize> asked;
    WindowSize usable;
    WindowFrame frame;
    WindowSize expected;
};

class OpeningSizeTest : public ::testing::TestWithParam<OpeningCase> {};

// The window with its frame always fits the usable area; without a size asked for it takes
// about 85 % of the height in the picture's own shape, however large the screen.
TEST_P(OpeningSizeTest, FitsWithItsFrame) {
    const OpeningCase& c = GetParam();
    const WindowSize size = OpeningSize(c.asked, {540, 960}, c.usable, c.frame);
    EXPECT_EQ(size, c.expected) << size.width << " x " << size.height;
    if (c.usable.width > 0) {
        EXPECT_LE(size.width + c.frame.left + c.frame.right, c.usable.width);
        EXPECT_LE(size.height + c.frame.top + c.frame.bottom, c.usable.height);
    }
}

constexpr WindowFrame kTitleBar{.top = 20, .left = 1, .bottom = 5, .right = 1};
constexpr WindowFrame kTallTitleBar{.top = 60, .left = 2, .bottom = 2, .right = 2};

INSTANTIATE_TEST_SUITE_P(
    Cases, OpeningSizeTest,
    ::testing::Values(
        OpeningCase{"Laptop", std::nullopt, {1366, 768}, kTitleBar, {351, 624}},
        OpeningCase{"LaptopWithoutFrame", std::nullopt, {1366, 768}, {}, {360, 640}},
        OpeningCase{"LaptopLessItsPanel", std::nullopt, {1366, 728}, {.top = 30}, {333, 592}},
        OpeningCase{"FullHd", std::nullopt, {1920, 1080}, {.top = 30}, {495, 880}},
        OpeningCase{"FourK", std::nullopt, {3840, 2160}, kTallTitleBar, {999, 1776}},
        OpeningCase{"Small", std::nullopt, {320, 240}, kTitleBar, {99, 176}},
        OpeningCase{"WideAndShort", std::nullopt, {3000, 400}, kTitleBar, {171, 304}},
        OpeningCase{"Tiny", std::nullopt, {60, 60}, kTitleBar, {9, 16}},
        OpeningCase{"TooSmallForOneStep", std::nullopt, {12, 36}, kTitleBar, {5, 9}},
        // A remembered size wins where it fits, frame and all...
        OpeningCase{"RememberedFits", WindowSize{360, 640}, {1366, 768}, kTitleBar, {360, 640}},
        OpeningCase{"RememberedWide", WindowSize{1000, 500}, {1920, 1080}, kTitleBar, {1000, 500}},
        // ...and keeps its shape where it does not.
        OpeningCase{"RememberedTooTall", WindowSize{540, 960}, {1366, 768}, kTitleBar, {417, 743}},
        OpeningCase{"NoDisplayKnown", std::nullopt, {0, 0}, {}, {540, 960}},
        OpeningCase{"NoDisplayKnownRemembered", WindowSize{360, 640}, {0, 0}, {}, {360, 640}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lf
