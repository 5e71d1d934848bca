#include "platform/core/FramePacer.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace lf {

namespace {
// Sums of real time meet the frame time exactly when a driver gives whole frames.
constexpr double kTolerance = 1e-9;
}  // namespace

bool FramePacer::RunGameFrame(bool drawn) {
    started_ = true;
    return engine_.Frame(frameTime_, drawn);
}

FramePacer::Pass FramePacer::Advance(double elapsedSeconds, int mostGameFrames) {
    Pass pass;
    accumulator_ += std::clamp(elapsedSeconds, 0.0, Time::kMaximumFrameTime);
    // The game starts with the first pass, not a frame's time later.
    if (!started_) accumulator_ = std::max(accumulator_, frameTime_);
    int run = 0;
    while (frameTime_ > 0 && accumulator_ + kTolerance >= frameTime_ && run < mostGameFrames &&
           !engine_.quitRequested()) {
        accumulator_ = std::max(0.0, accumulator_ - frameTime_);
        ++run;
        const bool last = accumulator_ + kTolerance < frameTime_ || run == mostGameFrames;
        // A picture right after its game frame shows it as it stands; a later one lies between.
        const bool drawnHere = last && (!smooth_ || accumulator_ <= kTolerance);
        if (!RunGameFrame(drawnHere)) ++pass.pausedFrames;
        ++pass.gameFrames;
        pass.drawn = drawnHere;
    }
    if (smooth_ && !pass.drawn && started_ && !engine_.quitRequested()) {
        engine_.Draw(fraction());
        pass.drawn = true;
    }
    return pass;
}

FramePacer::Pass FramePacer::Step() {
    accumulator_ = std::max(0.0, accumulator_ - frameTime_);
    Pass pass;
    pass.gameFrames = 1;
    pass.drawn = true;
    if (!RunGameFrame(true)) pass.pausedFrames = 1;
    return pass;
}

double FramePacer::fraction() const {
    // A paused game stands still at its latest frame.
    if (engine_.paused() || frameTime_ <= 0) return 1;
    return std::clamp(accumulator_ / frameTime_, 0.0, 1.0);
}

}  // namespace lf
