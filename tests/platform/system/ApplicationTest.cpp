/*
 * Checks what Application::OpenURL does with a URL in each mode: hand it to the opener program, or
 * only log it when headless or when links are turned off. A recording program shows the arguments
 * that arrived, and a path where no program exists shows whether a start was tried, through the
 * captured log.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/system/Application.h"
#include "support/Harness.h"
#include "support/RecordingOpener.h"

namespace lf {
namespace {

TEST(UrlOpener, PassesTheUrlAsOneArgumentThatNoShellEverSees) {
    testing::Harness harness;
    const auto dir = harness.TempDir();
    const lf::testing::RecordingOpener opener(dir);

    Application::SetHeadless(false);
    Application::SetUrlOpener(opener.program().string());
    // Spaces, both quotes, a semicolon, an ampersand and two command substitutions: a shell would
    // split the text and create the file named here.
    const std::string url =
        "https://example.com/a b?q='x'\"y\";$(touch " + (dir / "pwned").string() + ")&z=`id`";
    Application::OpenURL(url);
    // The count of arguments comes first, then the argument itself, unchanged.
    EXPECT_EQ(opener.Arguments(), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}

TEST(UrlOpener, HeadlessOnlyLogsTheUrl) {
    testing::Harness harness;
    Application::SetHeadless(true);
    Application::SetUrlOpener("/nonexistent/opener");
    Application::OpenURL("https://example.com/page");
    EXPECT_TRUE(harness.log().Contains("Headless: not opening URL https://example.com/page"));
    EXPECT_TRUE(harness.log().Texts(LogLevel::Error).empty());
}

TEST(UrlOpener, WithLinksTurnedOffAWindowedRunOnlyLogsTheUrl) {
    testing::Harness harness;
    Application::SetHeadless(false);
    Application::SetUrlOpener("/nonexistent/opener");
    Application::SetOpensUrls(false);
    Application::OpenURL("https://example.com/page");
    EXPECT_TRUE(harness.log().Contains("Not opening URL https://example.com/page"));
    EXPECT_TRUE(harness.log().Texts(LogLevel::Warning).empty()) << "no opener was started";
}

TEST(UrlOpener, AMissingOpenerIsAWarningAndNothingElse) {
    testing::Harness harness;
    Application::SetHeadless(false);
    Application::SetUrlOpener("/nonexistent/opener");
    Application::OpenURL("https://example.com/page");
    // Exactly one warning, so the failed start is reported once and is no error.
    EXPECT_EQ(harness.log().Texts(LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(harness.log().Texts(LogLevel::Error).empty());
}

}  // namespace
}  // namespace lf
