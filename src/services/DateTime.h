#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace Tarvo {

// 100 ns ticks: the unit of the stored moments.
using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

// A calendar reading in ticks from midnight at the start of 1 January of year 1 (proleptic
// Gregorian), and whether it reads UTC or the device's local time.
struct DateTime {
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;  // end of year 9999

    std::int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Local;

    // The device's local time now, from the engine clock and zone.
    static DateTime Now();
    // The local reading of an instant given in UTC ticks.
    static DateTime LocalFromUtc(std::int64_t utcTicks);

    // The instant in UTC ticks; an unspecified reading counts as local.
    std::int64_t UtcTicks() const;

    friend DateTime operator+(DateTime moment, TimeSpan span) {
        return {moment.ticks + span.count(), moment.kind};
    }
    // The time between the two instants, so readings of different zones compare fairly.
    friend TimeSpan operator-(DateTime later, DateTime earlier) {
        return TimeSpan(later.UtcTicks() - earlier.UtcTicks());
    }
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// The signed 64-bit form a moment is stored in: the UTC ticks in bits 0 to 61, the kind in bits
// 62 and 63 (local time sets the top bit, so its stored text is negative).
namespace DateTimeBinary {

// A local reading, turned into UTC with the zone's current offset.
std::int64_t FromLocal(DateTime local);
// The moment a stored value names, local ones read in the device's current zone; nullopt when
// it names no moment of years 1 to 9999.
std::optional<DateTime> ToDateTime(std::int64_t binary);

}  // namespace DateTimeBinary

}  // namespace Tarvo
