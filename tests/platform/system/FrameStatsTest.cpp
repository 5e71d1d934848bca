/*
 * Checks the frame-time summary: its figures for given durations, the text that describes it and
 * which engine frames it counts. Durations are in seconds, so the tests scale by 1000 to compare
 * milliseconds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/system/FrameStats.h"
#include "support/Harness.h"

namespace lf {
namespace {

TEST(FrameStats, SummarisesByNearestRank) {
    struct Case {
        std::vector<double> milliseconds;
        FrameStats::Summary expected;  // in milliseconds
    };
    std::vector<double> hundred;
    // Filled from 100 down to 1, so the right ranks cannot come from input that happens to be
    // sorted.
    for (int i = 100; i >= 1; --i) hundred.push_back(i);
    // Nearest rank picks the sorted value at position p x n rounded up, without averaging. For {4,
    // 1, 3, 2} the median is at position 2, giving 2 and not 2.5, and the 99th percentile at 3.96
    // rounded up, giving 4. No frames give all zeros.
    const Case cases[] = {
        {{}, {0, 0, 0, 0}},           {{7}, {1, 7, 7, 7}},           {{3, 1, 2}, {3, 2, 3, 3}},
        {{4, 1, 3, 2}, {4, 2, 4, 4}}, {hundred, {100, 50, 99, 100}},
    };
    for (const Case& c : cases) {
        testing::Harness harness;
        FrameStats stats(harness.engine());
        for (const double ms : c.milliseconds) stats.Add(ms / 1000);
        const FrameStats::Summary got = stats.Summarise();
        EXPECT_EQ(got.frames, c.expected.frames);
        EXPECT_NEAR(got.median * 1000, c.expected.median, 1e-4) << c.milliseconds.size();
        EXPECT_NEAR(got.percentile99 * 1000, c.expected.percentile99, 1e-4);
        EXPECT_NEAR(got.longest * 1000, c.expected.longest, 1e-4);
    }
}

TEST(FrameStats, CountsTheFramesTheEngineRunsAfterTheFirst) {
    testing::Harness harness;
    FrameStats stats(harness.engine());
    harness.Frames(12);
    EXPECT_EQ(stats.Summarise().frames, 11u) << "the first frame is the start-up's";
    EXPECT_EQ(
        FrameStats::Describe({3, 0.0015, 0.002, 0.0125}),
        "3 frames after the first, median 1.50 ms, 99th percentile 2.00 ms, longest 12.50 ms");
    // The last two values are the busy times; the summary before leaves them out, and its text has
    // no main thread part.
    EXPECT_EQ(FrameStats::Describe({3, 0.0015, 0.002, 0.0125, 0.001, 0.004}),
              "3 frames after the first, median 1.50 ms, 99th percentile 2.00 ms, longest 12.50 "
              "ms; main thread busy: median 1.00 ms, longest 4.00 ms");
}

TEST(FrameStats, APauseAndTheFrameThatEndsItAreNotCounted) {
    testing::Harness harness;
    FrameStats stats(harness.engine());
    bool paused = false;
    // The callback reads the variable by reference, so changing paused between calls of Frames is
    // enough to pause and resume.
    harness.engine().SetPausedWhile([&paused] { return paused; });
    harness.Frames(3);
    paused = true;
    harness.Frames(5);
    paused = false;
    harness.Frames(3);
    EXPECT_EQ(stats.Summarise().frames, 4u) << "2 before the pause, 2 after the one that ends it";
}

}  // namespace
}  // namespace lf
