#pragma once

#include <chrono>
#include <functional>

#include "platform/system/Application.h"

namespace lf {

// What a windowed game gives the frame driver. `frame` runs one pass of the loop (the game
// frames now due, and a picture) with the real seconds since the previous one (0 for the
// first) and returns false after the last; then `finished` runs.
struct FrameCalls {
    std::function<bool(double elapsedSeconds)> frame;
    // The desktop's loop sleeps between passes, here while nothing would be seen.
    std::function<void()> waitWhileHidden;
    // The time slept between two passes, which is no part of either.
    std::function<void(std::chrono::steady_clock::duration)> waited;
    std::function<void()> finished;
    // The passes a second the desktop's loop sleeps to, 0 when presenting the picture waits for
    // the display; unset, the game's frame rate.
    std::function<int()> passRate;
    // Frames a second when the application sets no target rate.
    int defaultFrameRate = 60;
};

// The game's frames a second: the application's own rate, or the calls' default.
inline int FrameRateFor(const FrameCalls& calls) {
    const int target = Application::targetFrameRate();
    return target > 0 ? target : calls.defaultFrameRate;
}

// Runs the passes: on the desktop a loop that sleeps to the calls' pass rate; in the browser
// one pass per animation frame, the call returning to the browser (and never to the caller,
// whose objects stay for the frames).
void DriveFrames(const FrameCalls& calls);

}  // namespace lf
