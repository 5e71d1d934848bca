#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/ButtonFocus.h"

namespace lf {
namespace {

// A row of three under a wide one, with a small one off to the upper left.
TEST(NearestInDirection, TakesTheNearestInLineAndNothingFurtherAsideThanAhead) {
    const std::vector<Rect> places = {
        {{-100, 200}, {200, 100}},  // 0: wide, top middle
        {{-400, 0}, {150, 80}},     // 1: row left
        {{-75, 0}, {150, 80}},      // 2: row middle
        {{250, 0}, {150, 80}},      // 3: row right
        {{-600, 420}, {80, 60}},    // 4: far up and left
    };
    struct Case {
        int from;
        FocusDirection direction;
        int expected;
    };
    const Case cases[] = {
        {2, FocusDirection::Left, 1},   {2, FocusDirection::Right, 3},
        {1, FocusDirection::Right, 2},  {2, FocusDirection::Up, 0},
        {3, FocusDirection::Up, 0},     {0, FocusDirection::Down, 2},
        {3, FocusDirection::Right, -1}, {0, FocusDirection::Up, -1},
        {1, FocusDirection::Up, 0},     {0, FocusDirection::Left, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NearestInDirection(places[c.from], places, c.direction), c.expected)
            << "from " << c.from << " going " << static_cast<int>(c.direction);
    }
}

}  // namespace
}  // namespace lf
