/*
 * Checks that FitInside shrinks a wanted window size to the available room, keeping its
 * proportions and never enlarging it.
 */
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace lf
