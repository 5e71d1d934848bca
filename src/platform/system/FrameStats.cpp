/*
 * Records frame times through engine hooks and condenses them into medians, a 99th percentile and
 * maxima. Each frame end is measured against the one before, so the first frame and the first
 * after a pause only set the starting point.
 */
#include "platform/system/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace lf {

namespace {
// An hour at 60 frames a second before the record grows.
constexpr std::size_t kReservedFrames = 216000;

// Counts the calling thread only, so readings are comparable only when taken on the same thread.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Nearest rank: the smallest value with at least that share of `values` at or below it.
double Rank(std::vector<float>& values, double share) {
    // For 5 values and a share of 0.5, 2.5 rounds up to rank 3, index 2. `values` must not be
    // empty, and it gets reordered.
    const auto index = static_cast<std::size_t>(std::ceil(share * values.size()));
    const auto at = values.begin() + static_cast<std::ptrdiff_t>(
                                         std::clamp<std::size_t>(index, 1, values.size()) - 1);
    std::nth_element(values.begin(), at, values.end());
    return static_cast<double>(*at);
}
}  // namespace

FrameStats::FrameStats(Engine& engine)
    : engine_(engine),
      hook_(engine.AddHook(FrameStage::Callbacks, [this] { FrameEnded(); })),
      pausedHook_(engine.AddHook(FrameStage::Paused, [this] { ended_ = false; })) {
    seconds_.reserve(kReservedFrames);
    busy_.reserve(kReservedFrames);
}

FrameStats::~FrameStats() {
    // The hooks capture `this`, so they must not outlive the object.
    engine_.RemoveHook(hook_);
    engine_.RemoveHook(pausedHook_);
}

void FrameStats::FrameEnded() {
    const Clock::time_point now = Clock::now();
    const double busy = ThreadSeconds();
    if (ended_) {
        Add(std::chrono::duration<double>(now - lastEnd_ - waited_).count());
        busy_.push_back(static_cast<float>(std::max(busy - lastBusy_, 0.0)));
    }
    ended_ = true;
    lastEnd_ = now;
    lastBusy_ = busy;
    // Cleared even when the frame was not recorded, so its wait is not taken off the next one.
    waited_ = Clock::duration{0};
}

void FrameStats::Add(double seconds) {
    seconds_.push_back(static_cast<float>(std::max(seconds, 0.0)));
}

FrameStats::Summary FrameStats::Summarise() const {
    Summary summary;
    summary.frames = seconds_.size();
    if (seconds_.empty()) return summary;
    // Rank reorders its input, so it works on a copy; the kept member reuses its storage between
    // calls.
    sorted_.assign(seconds_.begin(), seconds_.end());
    summary.median = Rank(sorted_, 0.5);
    summary.percentile99 = Rank(sorted_, 0.99);
    summary.longest = *std::max_element(seconds_.begin(), seconds_.end());
    if (!busy_.empty()) {
        sorted_.assign(busy_.begin(), busy_.end());
        summary.busyMedian = Rank(sorted_, 0.5);
        summary.busyLongest = *std::max_element(busy_.begin(), busy_.end());
    }
    return summary;
}

std::string FrameStats::Describe(const Summary& summary) {
    char text[160];
    std::snprintf(
        text, sizeof text,
        "%zu frames after the first, median %.2f ms, 99th percentile %.2f ms, longest %.2f ms",
        summary.frames, summary.median * 1e3, summary.percentile99 * 1e3, summary.longest * 1e3);
    std::string described = text;
    // Frames added by hand carry no processor time, which leaves this at 0 and the second part
    // out.
    if (summary.busyLongest > 0) {
        std::snprintf(text, sizeof text, "; main thread busy: median %.2f ms, longest %.2f ms",
                      summary.busyMedian * 1e3, summary.busyLongest * 1e3);
        described += text;
    }
    return described;
}

}  // namespace lf
