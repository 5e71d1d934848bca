#include "platform/system/FrameDriver.h"

#include "platform/system/Application.h"
#include "platform/system/FrameLimiter.h"

namespace lf {

void DriveFrames(const FrameCalls& calls) {
    FrameLimiter limiter;
    double elapsed = 0;
    while (calls.frame(elapsed)) {
        // Uncapped on a desktop would only burn the CPU: the display's usual rate stands in.
        const int cap = Application::targetFrameRate();
        const FrameLimiter::Clock::time_point waitStart = FrameLimiter::Clock::now();
        if (calls.waitWhileHidden) calls.waitWhileHidden();
        elapsed = limiter.Wait(cap > 0 ? cap : calls.defaultFrameRate);
        if (calls.waited) calls.waited(FrameLimiter::Clock::now() - waitStart);
    }
    if (calls.finished) calls.finished();
}

}  // namespace lf
