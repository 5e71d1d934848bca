/*
 * Times a run through engine hooks at the end of a game frame, at a pause and at a drawn picture,
 * with waits and presents reported from outside. FrameEnded turns two neighbouring ends into one
 * real time and one processor time; it and Drawn also stretch the span that the rates are divided
 * by. Summarise reduces the record to ranks and rates, and the Describe functions put those into
 * words, with seconds shown as milliseconds.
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

// Counts the calling thread alone, so two readings can be subtracted only when both come from the
// same thread.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Nearest rank: the smallest value with at least that share of `values` at or below it.
double Rank(std::vector<float>& values, double share) {
    // With 10 values, a share of 0.5 gives rank 5, index 4, and 0.99 gives ceil(9.9) = 10, index
    // 9, the largest. `values` must not be empty, and its order is changed.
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
      pausedHook_(engine.AddHook(FrameStage::Paused, [this] { ended_ = false; })),
      drawnHook_(engine.AddHook(FrameStage::Render, [this] { Drawn(); })) {
    // Room is taken up front so that recording a frame does not reallocate in the middle of the
    // run being timed.
    seconds_.reserve(kReservedFrames);
    busy_.reserve(kReservedFrames);
}

FrameStats::~FrameStats() {
    // The hooks hold `this`, so they must go before the object does, and the engine must outlive
    // it.
    engine_.RemoveHook(hook_);
    engine_.RemoveHook(pausedHook_);
    engine_.RemoveHook(drawnHook_);
}

void FrameStats::FrameEnded() {
    const Clock::time_point now = Clock::now();
    const double busy = ThreadSeconds();
    // False for the first frame and after a pause: that end only sets a new starting point.
    // Otherwise, ends 20 ms apart with 5 ms waited record 15 ms.
    if (ended_) {
        Add(std::chrono::duration<double>(now - lastEnd_ - waited_).count());
        busy_.push_back(static_cast<float>(std::max(busy - lastBusy_, 0.0)));
    }
    ended_ = true;
    lastEnd_ = now;
    lastBusy_ = busy;
    // Cleared even when no time was recorded, so waits during a pause are not taken from the next
    // frame.
    waited_ = Clock::duration{0};
    if (!started_) {
        started_ = true;
        start_ = now;
        startBusy_ = busy;
    } else {
        // A frame ending after a pause counts here though its time is not recorded, so this can
        // exceed the number of times kept.
        ++gameFrames_;
    }
    latest_ = now;
    latestBusy_ = busy;
}

void FrameStats::Drawn() {
    // Until the first frame has ended there is no start to measure a rate from.
    if (!started_) return;
    ++drawn_;
    latest_ = Clock::now();
    latestBusy_ = ThreadSeconds();
}

void FrameStats::Presented() {
    const Clock::time_point now = Clock::now();
    if (presented_) {
        longestPresentGap_ =
            std::max(longestPresentGap_, std::chrono::duration<double>(now - lastPresent_).count());
    }
    presented_ = true;
    lastPresent_ = now;
}

void FrameStats::Add(double seconds) {
    // A wait longer than the interval would make the time negative; it is held at 0.
    seconds_.push_back(static_cast<float>(std::max(seconds, 0.0)));
}

FrameStats::Summary FrameStats::Summarise() const {
    Summary summary;
    summary.longestPresentGap = longestPresentGap_;
    summary.drawnFrames = drawn_;
    summary.gameFrames = gameFrames_;
    const double span = std::chrono::duration<double>(latest_ - start_).count();
    if (span > 0) {
        summary.drawnPerSecond = static_cast<double>(drawn_) / span;
        summary.gamePerSecond = static_cast<double>(gameFrames_) / span;
    }
    if (drawn_ > 0) {
        summary.busyPerDrawn =
            std::max(latestBusy_ - startBusy_, 0.0) / static_cast<double>(drawn_);
    }
    summary.frames = seconds_.size();
    if (seconds_.empty()) return summary;
    // Rank reorders what it is given, so it works on a copy and the record keeps the order of the
    // frames.
    sorted_.assign(seconds_.begin(), seconds_.end());
    summary.median = Rank(sorted_, 0.5);
    summary.percentile99 = Rank(sorted_, 0.99);
    summary.longest = *std::max_element(seconds_.begin(), seconds_.end());
    // Times added by hand through Add bring no processor time, so this can be empty when the other
    // record is not.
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
    if (summary.busyLongest > 0) {
        std::snprintf(text, sizeof text, "; main thread busy: median %.2f ms, longest %.2f ms",
                      summary.busyMedian * 1e3, summary.busyLongest * 1e3);
        described += text;
    }
    return described;
}

std::string FrameStats::DescribeRates(const Summary& summary) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "%.1f drawn frames a second, %.1f game frames a second, main thread busy %.2f "
                  "ms a drawn frame",
                  summary.drawnPerSecond, summary.gamePerSecond, summary.busyPerDrawn * 1e3);
    std::string described = text;
    if (summary.longestPresentGap > 0) {
        std::snprintf(text, sizeof text, "; longest gap between presented frames %.2f ms",
                      summary.longestPresentGap * 1e3);
        described += text;
    }
    return described;
}

}  // namespace lf
