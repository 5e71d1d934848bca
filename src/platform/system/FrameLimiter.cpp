/*
 * Sleeps until one frame after the previous call's end, so work done between calls shortens the
 * sleep, then returns the time that really passed.
 */
#include "platform/system/FrameLimiter.h"

#include <thread>

namespace lf {

double FrameLimiter::Wait(int passesPerSecond) {
    if (passesPerSecond > 0) {
        const auto frame = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(1.0 / passesPerSecond));
        // After a slow pass this moment is already past, and the call returns without sleeping.
        std::this_thread::sleep_until(last_ + frame);
    }
    const Clock::time_point now = Clock::now();
    const double elapsed = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return elapsed;
}

}  // namespace lf
