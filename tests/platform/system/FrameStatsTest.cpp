/*
 * Checks how FrameStats counts engine frames and turns their durations into a summary and a line
 * of text. Durations come in two ways: handed over with Add, or gathered while the harness or a
 * FramePacer runs the engine. Each FrameStats is built on the harness's engine before the frames
 * it should count, and declared after the harness so that it is destroyed first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/FramePacer.h"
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
    // Pushed in descending order, so the summary has to rank the values itself. With 100 values
    // the median is the 50th smallest and the 99th percentile the 99th, with no averaging between
    // neighbours.
    for (int i = 100; i >= 1; --i) hundred.push_back(i);
    const Case cases[] = {
        {{}, {0, 0, 0, 0}},           {{7}, {1, 7, 7, 7}},           {{3, 1, 2}, {3, 2, 3, 3}},
        {{4, 1, 3, 2}, {4, 2, 4, 4}}, {hundred, {100, 50, 99, 100}},
    };
    for (const Case& c : cases) {
        testing::Harness harness;
        FrameStats stats(harness.engine());
        // Add takes seconds while the table is in milliseconds, hence the division here and the
        // factor of 1000 below.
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
    // The two further values are the main thread's median and longest busy time. The shorter text
    // above shows that this part is left out when they are not given.
    EXPECT_EQ(FrameStats::Describe({3, 0.0015, 0.002, 0.0125, 0.001, 0.004}),
              "3 frames after the first, median 1.50 ms, 99th percentile 2.00 ms, longest 12.50 "
              "ms; main thread busy: median 1.00 ms, longest 4.00 ms");
}

// Drawing at 60 a second, half the pictures come between game frames: both are counted, apart.
TEST(FrameStats, CountsTheDrawnFramesAndTheGameFramesApart) {
    testing::Harness harness;
    FrameStats stats(harness.engine());
    FramePacer pacer(harness.engine(), 1.0 / 30.0);
    pacer.SetSmooth(true);
    // This first pass of no length is not among the counted ones: 61 calls to Advance give 60
    // drawn frames. The 60 that follow cover one second, which at 30 a second makes 30 game
    // frames.
    pacer.Advance(0);
    for (int pass = 0; pass < 60; ++pass) pacer.Advance(1.0 / 60.0);
    const FrameStats::Summary summary = stats.Summarise();
    EXPECT_EQ(summary.drawnFrames, 60u);
    EXPECT_EQ(summary.gameFrames, 30u);
    EXPECT_EQ(summary.frames, 30u);
    EXPECT_EQ(summary.longestPresentGap, 0) << "nothing was presented";

    FrameStats::Summary rates;
    rates.drawnPerSecond = 59.94;
    rates.gamePerSecond = 30;
    rates.busyPerDrawn = 0.0012;
    const std::string described =
        "59.9 drawn frames a second, 30.0 game frames a second, main thread busy 1.20 ms a drawn "
        "frame";
    EXPECT_EQ(FrameStats::DescribeRates(rates), described);
    // The gap is added to the text only once it is not 0, so the same summary gives both forms.
    rates.longestPresentGap = 0.0205;
    EXPECT_EQ(FrameStats::DescribeRates(rates),
              described + "; longest gap between presented frames 20.50 ms");
}

TEST(FrameStats, APauseAndTheFrameThatEndsItAreNotCounted) {
    testing::Harness harness;
    FrameStats stats(harness.engine());
    bool paused = false;
    // The engine asks this callback, which reads the local flag by reference, so the test can
    // switch the pause between runs of frames.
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
