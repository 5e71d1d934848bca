/*
 * Checks that settings changed by a test which stops at a fatal assertion are back at their
 * defaults when the next test runs. The binary starts itself again as a child process with an
 * environment variable set, and only then does static initialisation register two extra tests: one
 * that changes settings and fails, then one that reads them. The parent test searches the child's
 * printed report, so the deliberate failure counts in the child and not in the parent.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/system/Application.h"
#include "platform/system/Clock.h"

namespace lf {
namespace {

using namespace std::chrono;

// Set only in the test process that the test below starts, which then holds the two tests
// registered here and nothing else.
constexpr const char* kChildVariable = "LANEFIRE_TEST_SETTINGS_LEFT_BEHIND";
constexpr const char* kSuite = "SettingsLeftBehind";

// Returns void because ASSERT_TRUE leaves its function with a plain return, which skips the
// clean-up on the last line.
void ChangeEverySettingThenFail() {
    Clock::SetNow(sys_days{2026y / March / 3} + 9h);
    Clock::SetUtcOffset(-7h);
    Application::SetHeadless(false);
    Application::SetTargetFrameRate(24);
    Application::SetSmoothMotion(false);
    Application::SetPlatform(DevicePlatform::IOS);
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    Application::SetOpensUrls(false);
    Application::SetUrlOpener("/nonexistent/opener");
    Application::SetDataFolder("/nonexistent/data");
    // Negating the default gives a different value whichever one the default is, so the later
    // comparison cannot pass by coincidence.
    Application::SetDownloadsPictures(!ApplicationState{}.downloadsPictures);
    Application::SetHasWindowKeys(!ApplicationState{}.hasWindowKeys);
    Debug::SetConsoleLevel(LogLevel::Error);
    Debug::SetConsoleEnabled(false);
    Screen::SetSize(320, 200);
    ASSERT_TRUE(false) << "stops here, before it could put anything back";
    Clock::SetNow(std::nullopt);
}

void FindEverySettingAsTheProcessStarted() {
    EXPECT_EQ(Clock::fixedNow(), std::nullopt);
    EXPECT_EQ(Clock::fixedUtcOffset(), std::nullopt);
    const ApplicationState defaults;
    EXPECT_EQ(Application::isHeadless(), defaults.headless);
    EXPECT_EQ(Application::targetFrameRate(), defaults.targetFrameRate);
    EXPECT_EQ(Application::smoothMotion(), defaults.smoothMotion);
    EXPECT_EQ(Application::platform(), defaults.platform);
    EXPECT_EQ(Application::reachability(), defaults.reachability);
    EXPECT_EQ(Application::dataFolder(), defaults.dataFolder);
    EXPECT_EQ(Application::downloadsPictures(), defaults.downloadsPictures);
    EXPECT_EQ(Application::hasWindowKeys(), defaults.hasWindowKeys);
    EXPECT_TRUE(Application::state() == defaults) << "the URL opener too";
    EXPECT_EQ(Debug::consoleLevel(), LogLevel::Info);
    EXPECT_TRUE(Debug::consoleEnabled());
    EXPECT_EQ(Screen::area(), (PixelRect{0, 0, Screen::kDefaultWidth, Screen::kDefaultHeight}));
}

class Step : public ::testing::Test {
  public:
    explicit Step(void (*body)()) : body_(body) {}
    void TestBody() override { body_(); }

  private:
    void (*body_)();
};

// The factory makes a new Step for each run of the test, and GoogleTest deletes it afterwards.
void Register(const char* name, void (*body)()) {
    ::testing::RegisterTest(kSuite, name, nullptr, nullptr, __FILE__, __LINE__,
                            [body]() -> ::testing::Test* { return new Step(body); });
}

// Runs before main, while GoogleTest still accepts registrations. The value also tells the parent
// test which of the two processes it is in.
const bool registered = [] {
    if (!std::getenv(kChildVariable)) return false;
    Register("ChangesEverySettingThenFails", &ChangeEverySettingThenFail);
    Register("FindsEverySettingAsTheProcessStarted", &FindEverySettingAsTheProcessStarted);
    return true;
}();

std::string RunTheTwoInOrder() {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // The explicit shuffle and repeat flags override any GTEST_ variables inherited from the
    // parent, so the changing test runs once and before the reading one.
    const std::string command = std::string("env ") + kChildVariable + "=1 '" + self +
                                "' --gtest_filter='" + kSuite +
                                ".*' --gtest_shuffle=0 --gtest_repeat=1 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    std::array<char, 256> buffer{};
    while (pipe && fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    if (pipe) pclose(pipe);
    return output;
}

TEST(ProcessSettings, ATestStoppedByAFailedAssertionLeavesTheNextOneTheDefaults) {
    ASSERT_FALSE(registered) << "the test process started here must not start another";
    const std::string output = RunTheTwoInOrder();
    // Both lines are needed: the first shows that the settings were changed and the test cut
    // short, the second that its successor still found the defaults.
    EXPECT_NE(output.find("[  FAILED  ] SettingsLeftBehind.ChangesEverySettingThenFails"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("[       OK ] SettingsLeftBehind.FindsEverySettingAsTheProcessStarted"),
              std::string::npos)
        << output;
}

}  // namespace
}  // namespace lf
