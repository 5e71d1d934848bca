/*
 * Steps the pacer in a loop, counting either all frames or only those no pause held, until the
 * count is reached or a quit is requested.
 */
#include "platform/core/HeadlessDriver.h"

#include <cmath>

namespace lf {

std::uint64_t HeadlessDriver::RunFrames(std::uint64_t frames) {
    std::uint64_t run = 0;
    while (run < frames && !engine_.quitRequested()) {
        pacer_.Step();
        ++run;
    }
    return run;
}

std::uint64_t HeadlessDriver::RunSeconds(double seconds) {
    if (seconds <= 0) return 0;
    const double frameTime = pacer_.gameFrameTime();
    // Rounding noise must not add a frame: 30.0000000001 frames still gives 30, while 1.5 gives 2.
    const auto wanted = static_cast<std::uint64_t>(std::ceil(seconds / frameTime - 1e-9));
    const auto pausedLimit =
        static_cast<std::uint64_t>(std::ceil(kMaximumPausedSeconds / frameTime));
    std::uint64_t game = 0;
    std::uint64_t paused = 0;
    while (game < wanted && paused < pausedLimit && !engine_.quitRequested()) {
        if (pacer_.Step().pausedFrames > 0) {
            ++paused;
        } else {
            ++game;
        }
    }
    return game;
}

}  // namespace lf
