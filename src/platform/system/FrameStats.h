#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace lf {

// The game's own work in each game frame, as a player reports a slow machine and a developer
// checks for hitches: the real time from one game frame's end to the next (the pictures drawn
// between included), less the sleep and the display's waits that the driver hands over. The
// first frame, which loads the scene, is the start-up's, and the first after a pause (an open
// advert) is the pause's: neither counts. Beside it, how many pictures and game frames came a
// second after the first frame, and the longest gap between two pictures shown.
class FrameStats {
  public:
    using Clock = std::chrono::steady_clock;

    struct Summary {
        std::size_t frames = 0;
        double median = 0;  // seconds
        double percentile99 = 0;
        double longest = 0;
        // The main thread's own processor time in a frame: unlike the real time, it leaves out
        // waits for the GPU and the time other programs of a busy machine held the processor.
        double busyMedian = 0;
        double busyLongest = 0;
        // Since the first frame ended, and over the real time since.
        std::size_t drawnFrames = 0;
        std::size_t gameFrames = 0;
        double drawnPerSecond = 0;
        double gamePerSecond = 0;
        double busyPerDrawn = 0;       // seconds of the main thread's processor time a picture
        double longestPresentGap = 0;  // seconds; 0 when nothing was shown
    };

    explicit FrameStats(Engine& engine);
    ~FrameStats();
    FrameStats(const FrameStats&) = delete;
    FrameStats& operator=(const FrameStats&) = delete;

    // Time spent waiting since the last frame, not counted as the game's work.
    void ExcludeWait(Clock::duration wait) { waited_ += wait; }
    // Adds one frame of `seconds` by hand (the hook does it in a run).
    void Add(double seconds);
    // The picture drawn last was shown.
    void Presented();

    Summary Summarise() const;
    // "N frames after the first, median X ms, 99th percentile Y ms, longest Z ms", then
    // "; main thread busy: median X ms, longest Y ms" when that was measured.
    static std::string Describe(const Summary& summary);
    // "X drawn frames a second, Y game frames a second, main thread busy Z ms a drawn frame",
    // then "; longest gap between presented frames W ms" when pictures were shown.
    static std::string DescribeRates(const Summary& summary);

  private:
    void FrameEnded();
    void Drawn();

    Engine& engine_;
    Engine::HookId hook_;
    Engine::HookId pausedHook_;
    Engine::HookId drawnHook_;
    // From the end of the first frame on.
    bool started_ = false;
    Clock::time_point start_;
    Clock::time_point latest_;
    double startBusy_ = 0;
    double latestBusy_ = 0;
    std::size_t drawn_ = 0;
    std::size_t gameFrames_ = 0;
    bool presented_ = false;
    Clock::time_point lastPresent_;
    double longestPresentGap_ = 0;
    bool ended_ = false;
    Clock::time_point lastEnd_;
    Clock::duration waited_{0};
    double lastBusy_ = 0;
    std::vector<float> seconds_;
    std::vector<float> busy_;
    mutable std::vector<float> sorted_;
};

}  // namespace lf
