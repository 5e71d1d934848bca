#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/system/Application.h"
#include "support/Harness.h"

namespace lf {
namespace {

std::string ReadWhenWritten(const std::filesystem::path& file) {
    for (int i = 0; i < 500 && !std::filesystem::exists(file.string() + ".done"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(UrlOpener, PassesTheUrlAsOneArgumentThatNoShellEverSees) {
    testing::Harness harness;
    const auto dir = harness.TempDir();
    const auto record = dir / "arguments";
    const auto opener = dir / "opener";
    {
        std::ofstream script(opener);
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record.string() << "'\ntouch '"
               << record.string() << ".done'\n";
    }
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);

    Application::SetHeadless(false);
    Application::SetUrlOpener(opener.string());
    const std::string url =
        "https://example.com/a b?q='x'\"y\";$(touch " + (dir / "pwned").string() + ")&z=`id`";
    Application::OpenURL(url);
    EXPECT_EQ(ReadWhenWritten(record), "1\n" + url + "\n");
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

TEST(UrlOpener, AMissingOpenerIsAWarningAndNothingElse) {
    testing::Harness harness;
    Application::SetHeadless(false);
    Application::SetUrlOpener("/nonexistent/opener");
    Application::OpenURL("https://example.com/page");
    EXPECT_EQ(harness.log().Texts(LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(harness.log().Texts(LogLevel::Error).empty());
}

}  // namespace
}  // namespace lf
