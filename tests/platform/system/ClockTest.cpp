/*
 * Checks the UTC offset and the current time that Clock reports, both as read from the system and
 * as fixed by a caller. Passing nullopt ends a fixed value.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "platform/system/Clock.h"

namespace lf {
namespace {

using namespace std::chrono;

TEST(Clock, ReadsTheSystemZoneAfreshAndKeepsAFixedOneWhenSet) {
    const sys_seconds summer{sys_days{2026y / July / 1}.time_since_epoch()};
    const sys_seconds winter{sys_days{2026y / January / 1}.time_since_epoch()};
    // POSIX zone strings count hours west of Greenwich as positive, so "UTC-3" lies three hours
    // ahead of UTC.
    setenv("TZ", "UTC-3", 1);
    EXPECT_EQ(Clock::UtcOffset(winter), 3h);
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    EXPECT_EQ(Clock::UtcOffset(winter), 1h);
    EXPECT_EQ(Clock::UtcOffset(summer), 2h) << "daylight saving counts";
    Clock::SetUtcOffset(-5h);
    EXPECT_EQ(Clock::UtcOffset(summer), -5h);
    Clock::SetUtcOffset(std::nullopt);
    EXPECT_EQ(Clock::UtcOffset(summer), 2h);
    unsetenv("TZ");
    const seconds system = Clock::UtcOffset(summer);
    // localtime_r is not required to reread TZ, so tzset applies its removal before the expected
    // offset is taken.
    tzset();
    std::tm expected{};
    const std::time_t instant = summer.time_since_epoch().count();
    ASSERT_NE(localtime_r(&instant, &expected), nullptr);
    EXPECT_EQ(system, seconds(expected.tm_gmtoff)) << "back on the system's zone";
}

TEST(Clock, AFixedNowStaysUntilReleased) {
    const Clock::TimePoint fixed = sys_days{2026y / December / 23} + 10h;
    Clock::SetNow(fixed);
    EXPECT_EQ(Clock::Now(), fixed);
    Clock::SetNow(std::nullopt);
    EXPECT_GT(Clock::Now(), fixed - days(365 * 10));
}

}  // namespace
}  // namespace lf
