/*
 * Feeds invented present times to DrawPace and checks the pace it settles on. Each table case
 * starts a trial, reports presents at a fixed rate until the trial is over, then reads the passes
 * a second. A separate test looks in mid-trial, when no answer is due yet.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/system/DrawPace.h"

namespace lf {
namespace {

using Clock = DrawPace::Clock;

struct PaceCase {
    const char* name;
    bool vsync;
    int refreshRate;
    int cap;
    int presentsASecond;  // in the trial's half second
    int expected;         // passes a second, 0: the display paces
};

void PrintTo(const PaceCase& c, std::ostream* out) {
    *out << c.name;
}

class DrawPaceTest : public ::testing::TestWithParam<PaceCase> {};

// The times are made up, not measured: each case presents at its own rate for a little more
// than the trial.
TEST_P(DrawPaceTest, SleepsOnlyWhereTheDisplayDoesNotPaceTheDrawing) {
    const PaceCase& c = GetParam();
    DrawPace pace;
    const Clock::time_point start{};
    pace.Start(c.vsync, c.refreshRate, c.cap, start);
    // About 0.6 s of presents: 900 a second gives some 540, and 40 a second gives 24. Rounding
    // down drops less than one interval, so the last present still falls after the trial.
    const int presents = static_cast<int>(c.presentsASecond * (DrawPace::kTrialSeconds + 0.1));
    for (int i = 1; i <= presents; ++i) {
        pace.Presented(start + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(1.0 * i / c.presentsASecond)));
    }
    EXPECT_EQ(pace.passesPerSecond(), c.expected);
    EXPECT_FALSE(pace.trying()) << "the trial is over";
}

INSTANTIATE_TEST_SUITE_P(
    Displays, DrawPaceTest,
    ::testing::Values(PaceCase{"vsync that waits", true, 60, 0, 60, 0},
                      PaceCase{"vsync that waits, a slow machine", true, 144, 0, 50, 0},
                      PaceCase{"vsync taken but not waited for", true, 60, 0, 900, 60},
                      PaceCase{"vsync taken, not waited, rate unknown", true, 0, 0, 900, 60},
                      PaceCase{"no vsync", false, 75, 0, 900, 75},
                      PaceCase{"no vsync, rate unknown", false, 0, 0, 900, 60},
                      PaceCase{"the player's cap", false, 144, 40, 40, 40}));

TEST(DrawPace, WaitsForTheDisplayWhileItsTrialRuns) {
    DrawPace pace;
    pace.Start(true, 60, 0, Clock::time_point{});
    // Ten milliseconds is well inside the half-second trial. A result of 0 therefore does not by
    // itself mean that the display paces the drawing.
    pace.Presented(Clock::time_point{} + std::chrono::milliseconds(10));
    EXPECT_EQ(pace.passesPerSecond(), 0);
    EXPECT_FALSE(pace.displayPaces()) << "not known yet";
}

}  // namespace
}  // namespace lf
