/*
 * Runs passes until `frame` returns false, then `finished`, with a sleep between passes that is
 * timed and handed to `waited`.
 */
#include "platform/system/FrameDriver.h"

#include "platform/system/FrameLimiter.h"

namespace lf {

void DriveFrames(const FrameCalls& calls) {
    FrameLimiter limiter;
    double elapsed = 0;
    while (calls.frame(elapsed)) {
        const FrameLimiter::Clock::time_point waitStart = FrameLimiter::Clock::now();
        if (calls.waitWhileHidden) calls.waitWhileHidden();
        // The rate is asked for on each pass, so a change counts from the next sleep.
        elapsed = limiter.Wait(calls.passRate ? calls.passRate() : FrameRateFor(calls));
        if (calls.waited) calls.waited(FrameLimiter::Clock::now() - waitStart);
    }
    if (calls.finished) calls.finished();
}

}  // namespace lf
