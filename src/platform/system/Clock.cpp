#include "platform/system/Clock.h"

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace lf {

namespace {

// Where the C library finds the zone: the TZ variable, else the system's zone file.
struct ZoneSource {
    bool known = false;
    bool tzSet = false;
    std::string tz;
    ino_t file = 0;
    std::timespec modified{};
};

bool SameFile(const ZoneSource& source, const struct stat& status) {
    return source.file == status.st_ino && source.modified.tv_sec == status.st_mtim.tv_sec &&
           source.modified.tv_nsec == status.st_mtim.tv_nsec;
}

// localtime_r reads the zone afresh only after tzset, but glibc's tzset copies the zone's name
// on every call when TZ is unset: so it is called only when the zone's source has changed.
void RefreshZone() {
    static ZoneSource last;
    if (const char* tz = std::getenv("TZ")) {
        if (last.known && last.tzSet && last.tz == tz) return;
        last.tzSet = true;
        last.tz = tz;
    } else {
        struct stat status {};
        if (::stat("/etc/localtime", &status) != 0) status = {};
        if (last.known && !last.tzSet && SameFile(last, status)) return;
        last.tzSet = false;
        last.file = status.st_ino;
        last.modified = status.st_mtim;
    }
    last.known = true;
    tzset();
}

}  // namespace

Clock::TimePoint Clock::Now() {
    return fixedNow_ ? *fixedNow_ : std::chrono::system_clock::now();
}

std::chrono::seconds Clock::UtcOffset(std::chrono::sys_seconds instant) {
    if (fixedOffset_) return *fixedOffset_;
    const std::time_t seconds = instant.time_since_epoch().count();
    std::tm local{};
    RefreshZone();
    if (!localtime_r(&seconds, &local)) return std::chrono::seconds(0);
    return std::chrono::seconds(local.tm_gmtoff);
}

}  // namespace lf
