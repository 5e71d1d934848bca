/*
 * Runs the log file against real files: a test opens a LogFile in a temporary folder, writes
 * through the static Debug calls and reads the result back from disk. A LogFile receives lines
 * only while it is in scope, so the tests use blocks and loop bodies to end one run and start
 * another.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/Log.h"

namespace lf {
namespace {

namespace fs = std::filesystem;

struct LogFolder : ::testing::Test {
    LogFolder() {
        std::string pattern = (fs::temp_directory_path() / "lanefire-log-XXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern has to be a writable string. If it fails,
        // folder stays empty.
        if (mkdtemp(pattern.data())) folder = pattern;
        Debug::SetConsoleEnabled(false);
    }
    ~LogFolder() override {
        // With an error_code, remove_all reports a file system failure there instead of throwing
        // it out of the destructor.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    static std::string Read(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    fs::path folder;
};

TEST_F(LogFolder, KeepsEveryLineOfTheRunWhateverTheConsoleShows) {
    // Nothing has made the "state" folder yet, so opening the log has to create it.
    const fs::path file = folder / "state" / "lanefire.log";
    {
        Debug::SetConsoleLevel(LogLevel::Error);
        const LogFile log(file);
        ASSERT_TRUE(log.open());
        Debug::Log("🎉 First instantiated character index saved: 0");
        Debug::LogWarning("a warning");
        Debug::LogError("an error");
    }
    Debug::Log("after the file closed");
    EXPECT_EQ(Read(file),
              "[info] 🎉 First instantiated character index saved: 0\n[warning] a warning\n"
              "[error] an error\n");
}

TEST_F(LogFolder, KeepsThePreviousRunsFileBesideIt) {
    const fs::path file = folder / "lanefire.log";
    // Each pass ends one run before the next begins. Opening for the third run moves the second
    // run's file to ".1", where the first run's file had been.
    for (const char* run : {"first run", "second run", "third run"}) {
        const LogFile log(file);
        Debug::Log(run);
    }
    EXPECT_EQ(Read(file), "[info] third run\n");
    EXPECT_EQ(Read(folder / "lanefire.log.1"), "[info] second run\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2)
        << "one earlier file only";
}

TEST_F(LogFolder, AFileThatGrowsPastItsLimitMovesOnToAFreshOne) {
    const fs::path file = folder / "lanefire.log";
    const LogFile log(file);
    const std::string line(1000, 'x');
    for (std::size_t written = 0; written < 3 * LogFile::kLimit; written += line.size()) {
        Debug::Log(line);
    }
    // The size may pass the limit by one line: 1000 characters plus "[info] " and the line break,
    // 8 more, which the 16 covers.
    EXPECT_LE(fs::file_size(file), LogFile::kLimit + line.size() + 16);
    EXPECT_LE(fs::file_size(folder / "lanefire.log.1"), LogFile::kLimit + line.size() + 16);
}

TEST_F(LogFolder, AFolderThatCannotBeMadeKeepsNothingAndBreaksNothing) {
    std::ofstream(folder / "blocker") << "a file where the folder would be";
    const LogFile log(folder / "blocker" / "lanefire.log");
    EXPECT_FALSE(log.open());
    LogCapture capture;
    Debug::Log("still logged");
    EXPECT_TRUE(capture.Contains("still logged"));
}

}  // namespace
}  // namespace lf
