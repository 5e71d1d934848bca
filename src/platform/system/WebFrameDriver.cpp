#include <emscripten.h>

#include <chrono>

#include "platform/system/FrameDriver.h"

namespace lf {

namespace {

using Clock = std::chrono::steady_clock;

struct Frames {
    const FrameCalls* calls = nullptr;
    Clock::time_point last;
    bool started = false;
};

// The browser paces the frames (and stops them in a hidden tab), so nothing here sleeps.
void RunOneFrame(void* state) {
    Frames& frames = *static_cast<Frames*>(state);
    const Clock::time_point now = Clock::now();
    const double elapsed =
        frames.started ? std::chrono::duration<double>(now - frames.last).count() : 0.0;
    frames.started = true;
    frames.last = now;
    if (frames.calls->frame(elapsed)) return;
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
