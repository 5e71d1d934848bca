#pragma once

#include <chrono>
#include <functional>

#include "platform/system/Application.h"

namespace lf {

// What a windowed game gives the frame driver. `frame` runs one whole frame with the real
// seconds since the previous one (0 for the first) and returns false after the last; then
// `finished` runs.
struct FrameCalls {
    std::function<bool(double elapsedSeconds)> frame;
    // The desktop's loop sleeps between frames, here while nothing would be seen.
    std::function<void()> waitWhileHidden;
    // The time slept between two frames, which is no part of either.
    std::function<void(std::chrono::steady_clock::duration)> waited;
    std::function<void()> finished;
    // Frames a second when the application sets no target rate.
    int defaultFrameRate = 60;
};

// The frames a second both drivers keep to: the application's own rate, or the calls' default,
// as uncapped would only burn the processor (and a phone's battery).
inline int FrameRateFor(const FrameCalls& calls) {
    const int target = Application::targetFrameRate();
    return target > 0 ? target : calls.defaultFrameRate;
}

// Runs the frames: on the desktop a loop paced to the application's target frame rate; in the
// browser one frame per animation frame, the call returning to the browser (and never to the
// caller, whose objects stay for the frames).
void DriveFrames(const FrameCalls& calls);

}  // namespace lf
