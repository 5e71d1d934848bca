#pragma once

#include <chrono>
#include <optional>

namespace lf {

// The wall clock and the local time zone of the device. Both can be fixed, so tests and bots
// can move the clock and travel between zones.
class Clock {
  public:
    using TimePoint = std::chrono::system_clock::time_point;

    // The current instant: the system's, unless fixed.
    static TimePoint Now();
    // How far local time runs ahead of UTC at `instant`: the system zone's (daylight saving
    // included), unless a fixed offset is set.
    static std::chrono::seconds UtcOffset(std::chrono::sys_seconds instant);

    // A fixed instant, or the system clock again with nullopt.
    static void SetNow(std::optional<TimePoint> instant) { fixedNow_ = instant; }
    static std::optional<TimePoint> fixedNow() { return fixedNow_; }
    // A fixed zone offset, or the system's zone again with nullopt.
    static void SetUtcOffset(std::optional<std::chrono::seconds> offset) { fixedOffset_ = offset; }
    static std::optional<std::chrono::seconds> fixedUtcOffset() { return fixedOffset_; }

  private:
    static inline std::optional<TimePoint> fixedNow_;
    static inline std::optional<std::chrono::seconds> fixedOffset_;
};

}  // namespace lf
