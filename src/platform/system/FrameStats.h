#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace lf {

// The game's own work in each frame, as a player reports a slow machine and a developer checks
// for hitches: the real time from one frame's end to the next, less the frame-rate cap's sleep
// that the driver hands over. The first frame, which loads the scene, is the start-up's, and
// the first after a pause (an open advert) is the pause's: neither counts.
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
    };

    explicit FrameStats(Engine& engine);
    ~FrameStats();
    FrameStats(const FrameStats&) = delete;
    FrameStats& operator=(const FrameStats&) = delete;

    // Time spent waiting since the last frame, not counted as the game's work.
    void ExcludeWait(Clock::duration wait) { waited_ += wait; }
    // Adds one frame of `seconds` by hand (the hook does it in a run).
    void Add(double seconds);

    Summary Summarise() const;
    // "N frames after the first, median X ms, 99th percentile Y ms, longest Z ms", then
    // "; main thread busy: median X ms, longest Y ms" when that was measured.
    static std::string Describe(const Summary& summary);

  private:
    void FrameEnded();

    Engine& engine_;
    Engine::HookId hook_;
    Engine::HookId pausedHook_;
    bool ended_ = false;
    Clock::time_point lastEnd_;
    Clock::duration waited_{0};
    double lastBusy_ = 0;
    std::vector<float> seconds_;
    std::vector<float> busy_;
    mutable std::vector<float> sorted_;
};

}  // namespace lf
