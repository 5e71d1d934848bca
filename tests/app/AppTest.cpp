/*
 * Tests the command line from both sides: ParseOptions is called directly on lists of arguments,
 * and the built program is run through RunApp and judged by its exit code, its output and the
 * files it leaves. In these tests 0 means that the program did what it was asked, 1 that no
 * display or no font was found, and 2 that an option or a data folder was refused. Tests that look
 * into the saved game open the same preferences file once the program has ended. DataFolder gives
 * such a test a folder of its own and removes it afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/Options.h"
#include "app/ReplaySession.h"
#include "platform/prefs/Preferences.h"
#include "support/RunApp.h"

namespace lf::app {
namespace {

// One command line and the whole message expected for it. The text is compared in full, so a row
// fixes the wording of a refusal as well as the refusal itself.
struct OptionsCase {
    std::vector<std::string> arguments;
    std::string error;  // empty: accepted
};

class OptionsTest : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(OptionsTest, AreUnderstoodOrRefusedWithAReason) {
    const OptionsCase& c = GetParam();
    EXPECT_EQ(ParseOptions(c.arguments).error, c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsTest,
    ::testing::Values(
        OptionsCase{{"--headless", "--frames", "10", "--seed", "4"}, ""},
        OptionsCase{{"--seconds", "2.5", "--data-dir", "/tmp/x", "--offline"}, ""},
        OptionsCase{{"--headless", "--autostart", "--scene", "RenderCheck"}, ""},
        OptionsCase{{"--headless", "--autopilot", "--frame-stats", "--seconds", "5"}, ""},
        OptionsCase{{"--autopilot", "--autopilot-revive", "0.5"}, ""},
        OptionsCase{{"--autopilot-revive", "1"}, "--autopilot-revive requires --autopilot"},
        OptionsCase{{"--autopilot", "--autopilot-revive", "2"},
                    "--autopilot-revive needs a number from 0 to 1, not \"2\""},
        OptionsCase{{"--screenshot", "a.png", "--at-seconds", "1e12"}, ""},
        OptionsCase{{"--frames"}, "--frames: 1 required N missing"},
        OptionsCase{{"--frames", "ten"}, "--frames needs a whole number, not \"ten\""},
        OptionsCase{{"--frames", "-1"}, "--frames needs a whole number, not \"-1\""},
        OptionsCase{{"--frames", "18446744073709551616"},
                    "--frames needs a whole number, not \"18446744073709551616\""},
        OptionsCase{{"--seed", "1x"}, "--seed needs a whole number, not \"1x\""},
        OptionsCase{{"--seed", "0x10"}, "--seed needs a whole number, not \"0x10\""},
        OptionsCase{{"--seconds", "-1"},
                    "--seconds needs a number of seconds from 0 to 1e12, not \"-1\""},
        OptionsCase{{"--seconds", "nan"},
                    "--seconds needs a number of seconds from 0 to 1e12, not \"nan\""},
        OptionsCase{{"--seconds", "inf"},
                    "--seconds needs a number of seconds from 0 to 1e12, not \"inf\""},
        OptionsCase{{"--seconds", "1e300"},
                    "--seconds needs a number of seconds from 0 to 1e12, not \"1e300\""},
        OptionsCase{{"--screenshot", "a.png", "--at-seconds", "nan"},
                    "--at-seconds needs a number of seconds from 0 to 1e12, not \"nan\""},
        OptionsCase{{"--screenshot", "a.png", "--at-frame", "-3"},
                    "--at-frame needs a whole number, not \"-3\""},
        OptionsCase{{"--at-frame", "3"}, "--at-frame requires --screenshot"},
        OptionsCase{{"--headless", "--screenshot", "a.png"}, "--headless excludes --screenshot"},
        OptionsCase{{"--frames", "3", "--seconds", "1"}, "--frames excludes --seconds"},
        OptionsCase{{"--data-dir", ""}, "--data-dir: needs a folder"},
        OptionsCase{{"--screenshot", ""}, "--screenshot: needs a file"},
        OptionsCase{{"--record", ""}, "--record: needs a file"},
        OptionsCase{{"--replay", ""}, "--replay: needs a file"},
        OptionsCase{{"--frames", "10", "--frames", "20"}, "--frames is given more than once"},
        OptionsCase{{"--headless", "--seed", "1", "--headless"},
                    "--headless is given more than once"},
        OptionsCase{{"--scene", "Nope"}, "--scene: Nope not in {Main,RenderCheck}"},
        OptionsCase{{"--ads-fill", "0.5", "--ads-latency", "0", "--ads-show-fail", "1",
                     "--ads-viewer", "close", "--ads-debug"},
                    ""},
        OptionsCase{{"--ads-fill", "1.5"}, "--ads-fill needs a number from 0 to 1, not \"1.5\""},
        OptionsCase{{"--ads-show-fail", "nan"},
                    "--ads-show-fail needs a number from 0 to 1, not \"nan\""},
        OptionsCase{{"--ads-latency", "-0.5"},
                    "--ads-latency needs a number of seconds from 0 to 1e12, not \"-0.5\""},
        OptionsCase{{"--ads-viewer", "skip"}, "--ads-viewer: skip not in {watch,close}"},
        OptionsCase{{"--fps", "144"}, ""},
        OptionsCase{{"--fps", "0"},
                    "--fps needs a whole number of frames a second from 1 to 1000, not \"0\""},
        OptionsCase{{"--fps", "60.5"},
                    "--fps needs a whole number of frames a second from 1 to 1000, not \"60.5\""},
        OptionsCase{{"--headless", "--fps", "60"}, "--headless excludes --fps"},
        OptionsCase{{"--fly"}, "The following argument was not expected: --fly"}));

TEST(Options, CarryTheirValues) {
    const Options options =
        ParseOptions({"--headless", "--seconds", "2.5", "--seed", "9", "--data-dir", "d"}).options;
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.seconds, 2.5);
    EXPECT_EQ(options.seed, 9u);
    EXPECT_EQ(options.dataDir, "d");
    // An option that was not given stays unset: the seconds are not turned into a number of
    // frames.
    EXPECT_FALSE(options.frames);
    const Options ads = ParseOptions({"--ads-fill", "0.25", "--ads-latency", "2", "--ads-show-fail",
                                      "0.5", "--ads-viewer", "close", "--ads-debug"})
                            .options;
    EXPECT_EQ(ads.adsFill, 0.25);
    EXPECT_EQ(ads.adsLatency, 2.0);
    EXPECT_EQ(ads.adsShowFail, 0.5);
    EXPECT_EQ(ads.adsViewer, "close");
    EXPECT_TRUE(ads.adsDebug);
}

// Cuts at white space, and a run of spaces counts as one gap. Quotes mean nothing here, so it
// suits only lines that a shell would cut in the same places.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

using Result = lf::testing::AppResult;
using lf::testing::RunApp;

// A data folder of the test's own, as tests of other checkouts may run here at the same time
// and one copy of the game holds its folder.
class DataFolder {
  public:
    // mkdtemp writes the name it chose over the six X characters, so it needs a buffer of its own
    // to change. If it fails, path_ stays empty.
    DataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lanefire-app-XXXXXX");
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~DataFolder() {
        // Given an error code, remove_all reports a failure through it and does not throw; an
        // exception that left a destructor would end the whole test program.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the folder while the other object still used it.
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

TEST(App, RunsHeadlessAndSaysWhatItRan) {
    const DataFolder dir;
    const Result result =
        RunApp("--headless --frames 45 --seed 9 --data-dir " + dir.path().string());
    EXPECT_EQ(result.exitCode, 0) << result.output;
    // Headless frames last a thirtieth of a second, so 45 of them make the 1.50 s named here.
    EXPECT_NE(result.output.find("45 frames, 1.50 s of game time, seed 9, data in " +
                                 dir.path().string()),
              std::string::npos)
        << result.output;
    EXPECT_TRUE(std::filesystem::exists(PrefsFileIn(dir.path())));
}

TEST(App, SaysTheDataStayedInMemoryWhenTheDefaultFolderCannotBeUsed) {
    // The folder comes from the environment and not from --data-dir, which makes it a default that
    // the game may do without. No folder can be created under /proc, whoever runs the test.
    const Result result = RunApp("--headless --frames 5", "LANEFIRE_DATA_DIR=/proc/nope");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("using an in-memory store"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find("data in /proc/nope"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("data in memory only"), std::string::npos) << result.output;
}

// Unlike the default folder above, one named with --data-dir is what the user asked for, so the
// program stops and does not go on in memory.
TEST(App, RefusesADataFolderItWasGivenThatCannotHoldTheSavedGame) {
    const DataFolder dir;
    const std::string file = (dir.path() / "a-file").string();
    // An empty file of a known size, standing where a folder is expected.
    std::FILE* made = std::fopen(file.c_str(), "w");
    ASSERT_NE(made, nullptr);
    std::fclose(made);
    for (const std::string& folder :
         {file, std::string("/dev/null"), std::string("/proc"), std::string("/proc/nope")}) {
        const Result result = RunApp("--headless --autostart --seconds 5 --data-dir " + folder);
        EXPECT_EQ(result.exitCode, 2) << result.output;
        // Searching backwards from position 0 can match at the very start alone, so this asks
        // whether the output begins with the message.
        EXPECT_EQ(
            result.output.rfind("lanefire: the data folder \"" + folder + "\" cannot hold", 0), 0u)
            << result.output;
        EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1)
            << "one line: " << result.output;
    }
    // The refusal came before anything was written into the file that was taken for a folder.
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
}

TEST(App, ARunThatNeverUsesTheSavedGameCreatesNone) {
    const auto dir = std::filesystem::temp_directory_path() / "lanefire-untouched-test";
    // Two ways not to need the saved game: a scene other than the main one, and a run that ends
    // before its first frame.
    for (const std::string options : {"--scene RenderCheck --frames 5", "--frames 0"}) {
        // Removed before each run, so that a store left by the one before cannot be taken for one
        // made now.
        std::filesystem::remove_all(dir);
        const Result result = RunApp("--headless " + options, "LANEFIRE_DATA_DIR=" + dir.string());
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_FALSE(std::filesystem::exists(dir / "prefs.sqlite")) << options;
        EXPECT_NE(result.output.find("saved game not opened"), std::string::npos) << result.output;
    }
    std::filesystem::remove_all(dir);
}

TEST(App, AutostartPlaysARunAtOnce) {
    // The run without --autostart is the control: nobody presses play, so the best score stays 0
    // and the points of the other run must come from the option.
    for (const bool autostart : {false, true}) {
        const DataFolder dir;
        const std::string options = autostart ? "--autostart " : "";
        const Result result =
            RunApp("--headless " + options + "--seconds 3 --data-dir " + dir.path().string());
        ASSERT_EQ(result.exitCode, 0) << result.output;
        // The score of a run is not kept, but the best one is: one point per half second.
        const std::unique_ptr<PrefsStore> prefs = PrefsStore::Open(PrefsFileIn(dir.path()));
        EXPECT_EQ(prefs->GetInt("HIGHSCORE"), autostart ? 5 : 0) << options;
    }
}

TEST(App, TheAutopilotDrivesWithoutAPressAndTheFrameStatsCountItsFrames) {
    const DataFolder dir;
    const Result result = RunApp(
        "--headless --autopilot --frame-stats --seconds 20 --seed 1 "
        "--data-dir " +
        dir.path().string());
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // 20 s at 30 frames a second are 600 frames, and the first is left out of the statistics.
    EXPECT_NE(result.output.find("Frame stats: 599 frames after the first, median "),
              std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("Autopilot: no crash"), std::string::npos) << result.output;
    // The autopilot presses play itself: the run scored.
    EXPECT_GT(PrefsStore::Open(PrefsFileIn(dir.path()))->GetInt("HIGHSCORE"), 30);
}

// The soak of the sanitizer build: a long run with revivals and restarts that must end with
// no report (a report ends the process with an error).
TEST(App, ALongAutopilotRunRevivesHalfItsGameOversRestartsTheOthersAndEndsCleanly) {
    const DataFolder dir;
    const Result result =
        RunApp("--headless --autopilot --autopilot-revive 0.5 --seconds 3000 --seed 1 --data-dir " +
               dir.path().string());
    ASSERT_EQ(result.exitCode, 0) << result.output;
    int crashes = 0;
    int revivals = 0;
    // The summary line, not the log lines of each crash.
    const std::size_t at = result.output.rfind("Autopilot: ");
    // The search above runs from the end of the output. Its result is used as an offset below, so
    // the test has to stop here if nothing was found.
    ASSERT_NE(at, std::string::npos) << result.output;
    // sscanf returns how many numbers it filled in; fewer than 2 means that the summary has
    // another form and the counts are still 0.
    ASSERT_EQ(std::sscanf(result.output.c_str() + at, "Autopilot: %d crashes, %d revivals",
                          &crashes, &revivals),
              2)
        << result.output.substr(at);
    EXPECT_GE(revivals, 5);
    // A crash that was not revived was followed by a restart, so the difference counts the
    // restarts.
    EXPECT_GE(crashes - revivals, 5) << "restarts";
    // The division rounds up, as the first game over may be one that is revived: 11 crashes allow
    // (11 + 1) / 2 = 6 revivals.
    EXPECT_LE(revivals, (crashes + 1) / 2) << "at most every second game over";
}

TEST(App, ASecondCopyOnTheSameDataFolderRefusesToRunAndChangesNothing) {
    const DataFolder dir;
    std::string inUse;
    // This process is the first copy: it holds the folder for as long as the store lives, and
    // inUse takes the reason if that fails.
    std::unique_ptr<PrefsStore> first = PrefsStore::OpenExclusive(dir.path(), inUse);
    ASSERT_NE(first, nullptr) << inUse;
    // A low mark on purpose. Eight seconds at a point per half second come to about 16, so a
    // second copy that did play would replace the 10 and be noticed.
    first->SetInt("HIGHSCORE", 10);

    const Result second =
        RunApp("--headless --autostart --seconds 8 --data-dir " + dir.path().string());
    EXPECT_NE(second.exitCode, 0);
    EXPECT_NE(second.output.find("\"" + dir.path().string() + "\" is in use"), std::string::npos)
        << second.output;
    EXPECT_EQ(second.output.find("Lanefire ran"), std::string::npos) << "it must not run";
    // Gives the folder up, which the last run of this test depends on.
    first.reset();
    EXPECT_EQ(PrefsStore::Open(PrefsFileIn(dir.path()))->GetInt("HIGHSCORE"), 10);

    const Result after = RunApp("--headless --frames 2 --data-dir " + dir.path().string());
    EXPECT_EQ(after.exitCode, 0) << "the folder is free once its holder closed: " << after.output;
}

TEST(App, WithoutADisplayAWindowedRunSaysHowToRunHeadless) {
    // Not the player's folder, which a copy of the game that is running may hold.
    const DataFolder dir;
    const Result result = RunApp("--data-dir " + dir.path().string());
    // The options were in order, so the code is 1 and not the 2 of a refused command line.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find("no display was found"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("--headless"), std::string::npos);
}

TEST(App, HelpAndBadOptions) {
    const Result help = RunApp("--help");
    EXPECT_EQ(help.exitCode, 0);
    // The whole output is compared, so help prints the usage and nothing around it.
    EXPECT_EQ(help.output, Usage());
    for (const std::string line :
         {"--fly", "--seconds nan", "--scene Nope", "--ads-fill 2", "--frames 10 --frames 20"}) {
        // The expected text comes from the parser itself, which ties the program to it; the
        // wording is fixed by the table of OptionsTest. Each of these lines is cut alike by the
        // shell and by Split.
        const Result bad = RunApp(line);
        EXPECT_EQ(bad.exitCode, 2) << line;
        // The error is what the eye meets, not a page of usage above it.
        EXPECT_EQ(bad.output, "lanefire: " + ParseOptions(Split(line)).error +
                                  "\nlanefire --help lists the options.\n");
    }
}

TEST(App, AnEmptyFileNameIsRefusedBeforeAnythingRuns) {
    // Without the check, the first would play in a window until killed (here: find no display)
    // and the others would run headless with nothing recorded or replayed.
    const DataFolder dir;
    // The pair of quotes reaches the program as an empty argument, which is not the same as a
    // missing one: that would be refused with another message.
    for (const std::string option :
         {"--screenshot ''", "--headless --frames 3 --record ''", "--headless --replay ''"}) {
        const Result result = RunApp(option + " --data-dir " + dir.path().string());
        EXPECT_EQ(result.exitCode, 2) << option << "\n" << result.output;
        // Starts at the colon, so the one check serves all three options.
        EXPECT_NE(result.output.find(": needs a file\n"), std::string::npos) << result.output;
    }
}

TEST(App, VersionSaysTheVersionTheGameReports) {
    const Result version = RunApp("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, std::string("lanefire ") + GameVersion() + "\n");
}

TEST(App, HelpGivesEachOptionOneLineWithItsValueNameAlone) {
    const std::string help = Usage();
    for (const OptionEntry& option : OptionEntries()) {
        std::string names = option.names;
        // remove moves the characters that stay to the front and erase cuts off what is left
        // behind, so a list of names loses its spaces as it does in the help.
        names.erase(std::remove(names.begin(), names.end(), ' '), names.end());
        const std::string start = "  " + names + (option.value.empty() ? "" : " " + option.value);
        // The line break in front ties the match to the start of a line, and the space behind it
        // keeps a name from matching a longer one that begins alike.
        const std::size_t at = help.find("\n" + start + " ");
        ASSERT_NE(at, std::string::npos) << start << " in\n" << help;
        // The match starts at the line break before the entry, hence at + 1 to reach its first
        // character and the - 1 in the length.
        const std::string line = help.substr(at + 1, help.find('\n', at + 1) - at - 1);
        EXPECT_NE(line.find(option.help), std::string::npos) << line;
        // A list of choices must not be glued to the name of the value.
        EXPECT_EQ(line.find(":{"), std::string::npos) << line;
        EXPECT_LE(line.size(), 90u) << line;
    }
}

// The terminal shows warnings and errors; the log file in the state folder keeps it all.
TEST(App, TheTerminalShowsWarningsOnlyUnlessVerboseAndTheLogFileKeepsEverything) {
    const DataFolder dir;
    const std::string state = "XDG_STATE_HOME=" + dir.path().string();
    // The runs below look for this one line. It tells of a first save, so each run starts without
    // a saved game.
    const std::string firstLine = "🎉 First instantiated character index saved: 0";
    const std::string run = "--headless --frames 30 --seed 3 --data-dir " + dir.path().string();
    const Result quiet = RunApp(run, state);
    ASSERT_EQ(quiet.exitCode, 0) << quiet.output;
    EXPECT_EQ(quiet.output.find("[info]"), std::string::npos) << quiet.output;
    EXPECT_NE(quiet.output.find("Lanefire ran scene"), std::string::npos)
        << "what the program reports is its output, not its log";
    // Read before the verbose runs, since they use the same state folder and would put a newer log
    // in the place of this one.
    std::ifstream in(dir.path() / "lanefire" / "lanefire.log");
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_NE(kept.str().find("[info] " + firstLine + "\n"), std::string::npos) << kept.str();

    // Without this the next run would find the saved game of the quiet one and have no first index
    // to report.
    std::filesystem::remove(dir.path() / "prefs.sqlite");
    for (const char* verbose : {"--verbose", "-v"}) {
        const Result loud = RunApp(run + " " + verbose, state);
        EXPECT_NE(loud.output.find("[info] " + firstLine), std::string::npos) << loud.output;
        std::filesystem::remove(dir.path() / "prefs.sqlite");
    }
    // The log of an earlier run is kept under this name when a later run begins its own.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "lanefire" / "lanefire.log.1"));
}

TEST(App, AWindowWithoutAnyFontIsRefusedWithAReason) {
    const DataFolder dir;
    const std::filesystem::path config = dir.path() / "fonts.conf";
    // A valid configuration that names no font folder, so fontconfig has nothing to find. The
    // temporary stream is closed at the end of the statement, before the program reads the file.
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    // The offscreen driver gives SDL a window without a display, so the run gets past the display
    // check and reaches the one for fonts.
    const Result result = RunApp("--frames 1 --data-dir " + dir.path().string(),
                                 "SDL_VIDEODRIVER=offscreen FONTCONFIG_FILE=" + config.string());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find("lanefire: no font was found"), std::string::npos)
        << result.output;
    // The message has to name a package that supplies a font, so that the reader knows what to
    // install.
    EXPECT_NE(result.output.find("fonts-dejavu-core"), std::string::npos);
}

}  // namespace
}  // namespace lf::app
