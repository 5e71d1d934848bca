#include "platform/core/HeadlessDriver.h"

#include <cmath>

namespace lf {

std::uint64_t HeadlessDriver::RunFrames(std::uint64_t frames) {
    std::uint64_t run = 0;
    while (run < frames && !engine_.quitRequested()) {
        engine_.Frame(frameTime_);
        ++run;
    }
    return run;
}

std::uint64_t HeadlessDriver::RunSeconds(double seconds) {
    if (seconds <= 0) return 0;
    return RunFrames(static_cast<std::uint64_t>(std::ceil(seconds / frameTime_ - 1e-9)));
}

}  // namespace lf
