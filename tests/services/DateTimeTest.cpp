/*
 * Checks that a UTC offset wider than eighteen hours is held at that limit when a UTC instant is
 * turned into local time, and that the instant survives the trip. FixedZone sets the process-wide
 * offset for one pass of the loop.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>

#include "platform/system/Clock.h"
#include "services/DateTime.h"

namespace {

using namespace std::chrono;
using lf::Clock;
using Tarvo::DateTime;
using Tarvo::TimeSpan;

struct FixedZone {
    explicit FixedZone(seconds offset) { Clock::SetUtcOffset(offset); }
    ~FixedZone() { Clock::SetUtcOffset(std::nullopt); }
};

// 2027-01-03 12:00 UTC, in ticks from the start of year 1.
constexpr std::int64_t kNoon = 639'345'744'000'000'000;

TEST(DateTime, AnOffsetNoZoneHasIsHeldAtEighteenHours) {
    for (const std::int64_t offset :
         {std::int64_t{999'999'999'999}, std::int64_t{64'801},
          std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()}) {
        const FixedZone zone{seconds(offset)};
        // 64'801 seconds is one second past 18 h, so it too must come out as 18 h.
        const TimeSpan widest = offset > 0 ? TimeSpan(18h) : TimeSpan(-18h);
        const DateTime local = DateTime::LocalFromUtc(kNoon);
        EXPECT_EQ(TimeSpan(local.ticks - kNoon), widest) << offset;
        EXPECT_EQ(local.UtcTicks(), kNoon) << offset;
    }
}

}  // namespace
