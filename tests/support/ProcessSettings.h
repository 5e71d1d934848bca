#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/system/Application.h"
#include "platform/system/Clock.h"

namespace lf::testing {

// The settings of the whole process that tests change: the clock's fixed instant and zone,
// every setting of Application (headless, frame rate, smooth motion, platform, reachability,
// opening URLs and their opener, data folder, downloads, window keys), the console's level and
// whether it shows at all, and the screen's area.
struct ProcessSettings {
    std::optional<Clock::TimePoint> now;
    std::optional<std::chrono::seconds> utcOffset;
    ApplicationState application;
    LogLevel consoleLevel = LogLevel::Info;
    bool consoleEnabled = true;
    PixelRect screen;

    static ProcessSettings Current();
    void Restore() const;
};

// Puts the process settings back at the end of every test as the test found them, however it
// ended: a failed assertion returns before the test's own clean-up, and the next test in the
// process would run with whatever it left.
class SettingsKeeper : public ::testing::EmptyTestEventListener {
  public:
    void OnTestStart(const ::testing::TestInfo& test) override;
    void OnTestEnd(const ::testing::TestInfo& test) override;

  private:
    ProcessSettings found_;
};

}  // namespace lf::testing
