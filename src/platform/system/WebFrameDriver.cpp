#include <emscripten.h>

#include <chrono>

#include "platform/system/FrameDriver.h"

namespace lf {

namespace {

using Clock = std::chrono::steady_clock;

struct Frames {
    const FrameCalls* calls = nullptr;
    Clock::time_point last;
    Clock::time_point lastEnd;
    bool started = false;
};

// The browser paces the animation frames at the display's rate (and stops them in a hidden
// tab), so nothing here sleeps: each one is a pass, which draws when the game's pacing says.
void RunOneFrame(void* state) {
    Frames& frames = *static_cast<Frames*>(state);
    const Clock::time_point now = Clock::now();
    const double elapsed =
        frames.started ? std::chrono::duration<double>(now - frames.last).count() : 0.0;
    // The time the page spent between two frames is no part of either.
    if (frames.started && frames.calls->waited) frames.calls->waited(now - frames.lastEnd);
    frames.started = true;
    frames.last = now;
    const bool more = frames.calls->frame(elapsed);
    frames.lastEnd = Clock::now();
    if (more) return;
    emscripten_cancel_main_loop();
    if (frames.calls->finished) frames.calls->finished();
}

}  // namespace

void DriveFrames(const FrameCalls& calls) {
    static Frames frames;
    frames = Frames{.calls = &calls};
    emscripten_set_main_loop_arg(RunOneFrame, &frames, 0, true);
}

}  // namespace lf
