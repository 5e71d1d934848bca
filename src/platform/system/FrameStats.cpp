#include "platform/system/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace lf {

namespace {
// An hour at 60 frames a second before the record grows.
constexpr std::size_t kReservedFrames = 216000;
}  // namespace

FrameStats::FrameStats(Engine& engine)
    : engine_(engine),
      hook_(engine.AddHook(FrameStage::Callbacks, [this] { FrameEnded(); })),
      pausedHook_(engine.AddHook(FrameStage::Paused, [this] { ended_ = false; })) {
    seconds_.reserve(kReservedFrames);
}

FrameStats::~FrameStats() {
    engine_.RemoveHook(hook_);
    engine_.RemoveHook(pausedHook_);
}

void FrameStats::FrameEnded() {
    const Clock::time_point now = Clock::now();
    if (ended_) Add(std::chrono::duration<double>(now - lastEnd_ - waited_).count());
    ended_ = true;
    lastEnd_ = now;
    waited_ = Clock::duration{0};
}

void FrameStats::Add(double seconds) {
    seconds_.push_back(static_cast<float>(std::max(seconds, 0.0)));
}

FrameStats::Summary FrameStats::Summarise() const {
    Summary summary;
    summary.frames = seconds_.size();
    if (seconds_.empty()) return summary;
    sorted_.assign(seconds_.begin(), seconds_.end());
    // Nearest rank: the smallest value with at least that share of frames at or below it.
    const auto rank = [this](double share) {
        const auto index = static_cast<std::size_t>(std::ceil(share * sorted_.size()));
        const auto at =
            sorted_.begin() +
            static_cast<std::ptrdiff_t>(std::clamp<std::size_t>(index, 1, sorted_.size()) - 1);
        std::nth_element(sorted_.begin(), at, sorted_.end());
        return static_cast<double>(*at);
    };
    summary.median = rank(0.5);
    summary.percentile99 = rank(0.99);
    summary.longest = *std::max_element(seconds_.begin(), seconds_.end());
    return summary;
}

std::string FrameStats::Describe(const Summary& summary) {
    char text[160];
    std::snprintf(
        text, sizeof text,
        "%zu frames after the first, median %.2f ms, 99th percentile %.2f ms, longest %.2f ms",
        summary.frames, summary.median * 1e3, summary.percentile99 * 1e3, summary.longest * 1e3);
    return text;
}

}  // namespace lf
