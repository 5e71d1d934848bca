/*
 * Keeps one test's changes to process-wide settings from reaching the next. SettingsKeeper listens
 * to the test run, takes a copy of the settings as a test starts and writes it back when that test
 * ends.
 */
#include "support/ProcessSettings.h"

namespace lf::testing {

ProcessSettings ProcessSettings::Current() {
    // Designated initialisers must follow the order in which the members are declared.
    return {.now = Clock::fixedNow(),
            .utcOffset = Clock::fixedUtcOffset(),
            .application = Application::state(),
            .consoleLevel = Debug::consoleLevel(),
            .consoleEnabled = Debug::consoleEnabled(),
            .screen = Screen::area()};
}

void ProcessSettings::Restore() const {
    Clock::SetNow(now);
    Clock::SetUtcOffset(utcOffset);
    Application::SetState(application);
    Debug::SetConsoleLevel(consoleLevel);
    Debug::SetConsoleEnabled(consoleEnabled);
    Screen::SetArea(screen);
}

void SettingsKeeper::OnTestStart(const ::testing::TestInfo&) {
    found_ = ProcessSettings::Current();
}

void SettingsKeeper::OnTestEnd(const ::testing::TestInfo&) {
    found_.Restore();
}

}  // namespace lf::testing
