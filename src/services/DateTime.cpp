#include "services/DateTime.h"

#include <algorithm>

#include "platform/system/Clock.h"

namespace Tarvo {

namespace {

constexpr std::int64_t kTicksPerDay = 864'000'000'000;
// 1970-01-01, where the system clock counts from.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
constexpr std::int64_t kTicksCeiling = std::int64_t{1} << 62;
constexpr std::int64_t kTicksMask = kTicksCeiling - 1;
constexpr std::uint64_t kLocalBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kUtcBit = std::uint64_t{1} << 62;

// Floor keeps instants before 1970 in their own second: half a second before the epoch gives -1,
// where truncation would give 0.
std::chrono::sys_seconds InstantOf(std::int64_t utcTicks) {
    return std::chrono::sys_seconds(
        std::chrono::floor<std::chrono::seconds>(TimeSpan(utcTicks - kUnixEpochTicks)));
}

// No zone lies further from UTC. A fixed offset beyond (a damaged recording) is held here, and
// the zone is read within years 1 to 9999, so no tick arithmetic on a reading can overflow.
constexpr std::chrono::seconds kWidestOffset = std::chrono::hours(18);

std::int64_t OffsetTicksAt(std::int64_t utcTicks) {
    const std::chrono::seconds offset =
        lf::Clock::UtcOffset(InstantOf(std::clamp<std::int64_t>(utcTicks, 0, DateTime::kMaxTicks)));
    return TimeSpan(std::clamp(offset, -kWidestOffset, kWidestOffset)).count();
}

// The offset that applies to a local reading: the one of the instant it names.
std::int64_t OffsetTicksOfLocal(std::int64_t localTicks) {
    // The first lookup treats the local ticks as UTC, the second uses the instant this leads to:
    // at two hours ahead, local 12:00 is looked up as 12:00, then as 10:00 UTC.
    const std::int64_t guess = OffsetTicksAt(localTicks);
    return OffsetTicksAt(localTicks - guess);
}

bool InRange(std::int64_t ticks) {
    return ticks >= 0 && ticks <= DateTime::kMaxTicks;
}

}  // namespace

DateTime DateTime::Now() {
    const auto sinceEpoch = lf::Clock::Now().time_since_epoch();
    return LocalFromUtc(kUnixEpochTicks + std::chrono::duration_cast<TimeSpan>(sinceEpoch).count());
}

DateTime DateTime::LocalFromUtc(std::int64_t utcTicks) {
    return {utcTicks + OffsetTicksAt(utcTicks), DateTimeKind::Local};
}

std::int64_t DateTime::UtcTicks() const {
    return kind == DateTimeKind::Utc ? ticks : ticks - OffsetTicksOfLocal(ticks);
}

namespace DateTimeBinary {

std::int64_t FromLocal(DateTime local) {
    std::int64_t utc = local.ticks - OffsetTicksOfLocal(local.ticks);
    // Just before year 1 in UTC: kept in the top of the tick range instead.
    if (utc < 0) utc += kTicksCeiling;
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(utc) | kLocalBit);
}

std::optional<DateTime> ToDateTime(std::int64_t binary) {
    const auto bits = static_cast<std::uint64_t>(binary);
    std::int64_t ticks = binary & kTicksMask;
    if ((bits & kLocalBit) == 0) {
        if (!InRange(ticks)) return std::nullopt;
        return DateTime{ticks, (bits & kUtcBit) ? DateTimeKind::Utc : DateTimeKind::Unspecified};
    }
    // The top day holds the negative ticks that FromLocal wrapped: -1 was stored as 2^62 - 1 and
    // becomes -1 again.
    if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
    const DateTime local = DateTime::LocalFromUtc(ticks);
    // Checked after the offset is added, which can carry a moment near either end out of range.
    if (!InRange(local.ticks)) return std::nullopt;
    return local;
}

}  // namespace DateTimeBinary

}  // namespace Tarvo
