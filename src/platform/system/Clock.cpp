#include "platform/system/Clock.h"

#include <ctime>

namespace lf {

Clock::TimePoint Clock::Now() {
    return fixedNow_ ? *fixedNow_ : std::chrono::system_clock::now();
}

std::chrono::seconds Clock::UtcOffset(std::chrono::sys_seconds instant) {
    if (fixedOffset_) return *fixedOffset_;
    const std::time_t seconds = instant.time_since_epoch().count();
    std::tm local{};
    // localtime_r reads TZ afresh only after tzset, so a changed zone is seen at once.
    tzset();
    if (!localtime_r(&seconds, &local)) return std::chrono::seconds(0);
    return std::chrono::seconds(local.tm_gmtoff);
}

}  // namespace lf
