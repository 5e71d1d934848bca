/*
 * Checks that a recorded run, played again by the real program, ends in the same state, and that a
 * file which cannot be replayed is refused with a reason. RecordedRun records inside the test
 * process and returns the end state, and ExpectTheReplayEndsAs gives the file to the program and
 * compares. The tests of damaged files start from the small text of GoodFile and change one thing.
 * An exit code of 0 means that the replay matched or had nothing to be compared with, 2 that the
 * file was refused, and 3 that the replay went another way.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/Autopilot.h"
#include "app/ReplaySession.h"
#include "content/Scene.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/prefs/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "run/GameManager.h"
#include "run/ScoreManager.h"
#include "support/Harness.h"
#include "support/RunApp.h"
#include "support/TapButton.h"

namespace lf::app {
namespace {

using Result = lf::testing::AppResult;
using lf::testing::RunApp;

// The end state is the last line of a recording. The line break is not part of the result, and a
// file that is empty or cannot be opened gives an empty string.
std::string LastLineOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line, last;
    while (std::getline(in, line)) last = line;
    return last;
}

// The real scene recorded as the game records it: the session of --record around a headless
// engine, fed by taps and by the desktop's way to the advert overlay. Its replay then runs in
// the real binary, which must reach the same end state.
class RecordedRun {
  public:
    explicit RecordedRun(std::uint64_t seed) : harness_(seed, 1.0 / 30.0, true) {
        // A saved game of a player who has played before.
        Preferences::SetInt("firstTime", 1);
        // Values unlike those of a new game. The replay runs with a data folder that does not
        // exist, so it can reach the same best score and coins only if the recording carries them.
        Preferences::SetInt("TARVO_COINS", 250);
        Preferences::SetInt("HIGHSCORE", 40);
        file_ = harness_.TempDir() / "run.replay";
        Options options;
        options.record = file_.string();
        session_.emplace(options);
        // The same seed as the harness was given above; the recorded run and its replay have to
        // draw the same random numbers.
        session_->PrepareTheRun(seed);
        network().settings().viewer = ads::AdViewer::Person;
        // Recording starts before the scene is loaded, so the first frame below is already part of
        // the file.
        EXPECT_TRUE(session_->Start(harness_.engine(), harness_.platform()));
        // Clicks and Escape go to what the session returns here and not straight to the network,
        // so that they become part of the recording.
        overlay_ = session_->OverlayForTheDesktop(&network());
        content::RegisterScenes();
        Scenes::LoadScene(content::kMainScene);
        harness_.Frames(1);
    }

    testing::Harness& harness() { return harness_; }
    ads::AdNetwork& network() { return harness_.platform().ads(); }
    Overlay& overlay() { return *overlay_; }
    GameState state() { return GameManager::Instance()->GameState(); }

    bool Tap(const std::string& name) { return lf::testing::TapButton(harness_, name); }
    // Asks before each frame and once more after the last, and stops at the first yes. The
    // condition may therefore act as well as look: passing Tap retries a button each frame until
    // it can be pressed. The limit counts real time since the start, so that an advert which
    // pauses the game does not stretch it.
    bool Until(const std::function<bool()>& done, double seconds) {
        for (double end = Time::realTimeSinceStart() + seconds; Time::realTimeSinceStart() < end;) {
            if (done()) return true;
            harness_.Frames(1);
        }
        return done();
    }
    // The close button of a full-screen advert, clicked as the desktop passes a click on.
    void ClickClose() {
        // Top right, as the network draws it on the default screen.
        const Vec2 at{540 - 24 - 30, 960 - 24 - 30};
        // Press and release at the same point, (486, 906) on a screen of 540 by 960, make a click.
        // The frame after them lets the close reach the game.
        overlay().OnPointer(PointerPhase::Began, at);
        overlay().OnPointer(PointerPhase::Ended, at);
        harness_.Frames(1);
    }

    // The recorded end state.
    std::string Finish() {
        EXPECT_EQ(session_->Finish(), 0);
        // The session is gone before the file is read, so nothing can still be waiting to be
        // written. The overlay must not be used from here on.
        session_.reset();
        const std::string last = LastLineOf(file_);
        EXPECT_TRUE(last.starts_with("end ")) << last;
        // Cuts off the four characters of "end ", leaving the text that the program prints after
        // "End state: ".
        return last.substr(4);
    }
    const std::filesystem::path& file() const { return file_; }

  private:
    // Stands first so that it is destroyed last: the session works on its engine and platform.
    testing::Harness harness_;
    std::filesystem::path file_;
    std::optional<ReplaySession> session_;
    Overlay* overlay_ = nullptr;
};

// The binary replays `file` to `end`, and leaves the player's saved game alone.
void ExpectTheReplayEndsAs(const std::filesystem::path& file, const std::string& end) {
    // A path where nothing exists yet, so that anything a replay saved would show up as a new
    // folder.
    const std::filesystem::path untouched = file.string() + ".player";
    const Result replay =
        RunApp("--headless --replay " + file.string() + " --data-dir " + untouched.string());
    EXPECT_EQ(replay.exitCode, 0) << replay.output;
    // The line break at the end makes the whole line match, so an end state with something added
    // to it would fail.
    EXPECT_NE(replay.output.find("End state: " + end + "\n"), std::string::npos)
        << "recorded: " << end << "\n"
        << replay.output;
    EXPECT_NE(replay.output.find("The replay matches its recording"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(untouched)) << "a replay keeps off the saved game";
}

TEST(Replay, ARunWithARevivalThroughItsAdvertAndARestartReplaysToTheSameEnd) {
    RecordedRun run(3);
    ASSERT_TRUE(run.Tap("PlayButton"));
    ASSERT_TRUE(run.Until([&] { return run.state() == GameState::GameOver; }, 240));
    // The interstitial, closed with Escape once it lets itself be closed.
    ASSERT_TRUE(run.Until([&] { return run.network().closeButtonShown(); }, 6));
    run.overlay().OnBack();
    // Tap is the condition itself: it is tried on each frame until the button has come up, for at
    // most 3 s.
    ASSERT_TRUE(run.Until([&] { return run.Tap("ReviveButton"); }, 3));
    ASSERT_EQ(run.network().showingFormat(), ads::FullScreenFormat::Rewarded);
    // At 30 frames a second these are 5.33 s.
    run.harness().Frames(160);  // past the reward's five seconds
    run.ClickClose();
    ASSERT_TRUE(run.Until([&] { return run.state() == GameState::Playing; }, 2));
    ASSERT_TRUE(run.Until([&] { return run.state() == GameState::GameOver; }, 240));
    // The order matters: while an advert is open the left side is false and the button beneath it
    // is not tried.
    ASSERT_TRUE(run.Until([&] { return !run.network().IsOpen() && run.Tap("RestartButton"); }, 8));
    // Plays some of the restarted run, so that the replay has to get the restart right as well as
    // what came before it.
    run.harness().Seconds(4);

    const std::string end = run.Finish();
    EXPECT_NE(end.find(", 1 revivals"), std::string::npos) << end;
    EXPECT_NE(end.find(" paused)"), std::string::npos) << end;
    // With the check above, this says that some frames were paused without fixing how many.
    EXPECT_EQ(end.find("(0 paused)"), std::string::npos) << "the adverts paused it: " << end;
    ExpectTheReplayEndsAs(run.file(), end);
}

TEST(Replay, AWindowsVaryingFrameTimesReplayExactly) {
    for (const std::uint64_t seed : {1u, 8u}) {
        RecordedRun run(seed);
        // It presses through the platform's input, as the taps do, so its swipes are recorded like
        // a player's. The replay has the recorded input and no autopilot.
        Autopilot pilot(run.harness().engine(), run.harness().platform().input());
        ASSERT_TRUE(run.Tap("PlayButton"));
        // Frames as a window gives them: uneven, with the odd hitch beyond the frame cap.
        for (int frame = 0; frame < 1800; ++frame) {
            // Swings by 6 ms either way around 16.7 ms, so frames last from 10.7 to 22.7 ms.
            // Frames 399, 799, 1199 and 1599 take 0.45 s instead.
            const double jitter = std::sin(frame * 0.7) * 0.006;
            run.harness().engine().Frame(frame % 400 == 399 ? 0.45 : 1.0 / 60.0 + jitter);
        }
        const std::string end = run.Finish();
        // The loop gives 1800 frames, the constructor one and the tap on the play button the rest.
        // A lower number would mean that frames were lost from the recording.
        EXPECT_NE(end.find("1813 frames"), std::string::npos) << end;
        ExpectTheReplayEndsAs(run.file(), end);
    }
}

TEST(Replay, TheBinaryRecordsAndReplaysItsOwnRuns) {
    for (const std::string seed : {"2", "6"}) {
        // Serves here for its temporary folder; the run itself takes place in the program.
        testing::Harness folder;
        const std::filesystem::path file = folder.TempDir() / "run.replay";
        const Result recorded =
            RunApp("--headless --autopilot --seconds 40 --seed " + seed + " --record " +
                   file.string() + " --data-dir " + (folder.TempDir() / "data").string());
        ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
        const std::string mark = "End state: ";
        const std::size_t at = recorded.output.find(mark);
        ASSERT_NE(at, std::string::npos) << recorded.output;
        const std::size_t from = at + mark.size();
        // Takes the text between the mark and the end of its line.
        ExpectTheReplayEndsAs(file,
                              recorded.output.substr(from, recorded.output.find('\n', at) - from));
    }
}

// A damaged file and the message expected for it, without the program and file names that the test
// puts in front.
struct DamagedCase {
    std::string name;
    std::string text;  // the file's content; empty: no file at all
    std::string error;
    // Found by the test library when it prints a parameter; the name keeps the raw bytes of a case
    // out of the test output.
    friend void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.name; }
};

// A header and two frames that replay as they stand; each case spoils one thing.
std::string GoodFile(const std::string& version = GameVersion()) {
    return "lanefire-replay 1\nversion " + version +
           "\nseed 4\nclock 0 0\nscreen 540 960\nnetwork local-network\nads 1 0.5 0 watch\n"
           "frame 0.033333333333333333\ntouch down 0 270 480\nframe 0.05\n";
}

// Changes the first match alone. The text must contain what is looked for, as replace throws when
// find has found nothing.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

class DamagedReplay : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedReplay, IsRefusedWithOneLineSayingWhereAndWhy) {
    const DamagedCase& c = GetParam();
    testing::Harness folder;
    const std::filesystem::path file = folder.TempDir() / "damaged.replay";
    // Written in binary, so that the bytes arrive as the case gives them. A case without text
    // leaves the file missing.
    if (!c.text.empty()) std::ofstream(file, std::ios::binary) << c.text;
    const Result result = RunApp("--headless --replay " + file.string());
    EXPECT_EQ(result.exitCode, 2) << result.output;
    // The whole output is compared, so the refusal is one line with nothing printed before it.
    EXPECT_EQ(result.output, "lanefire: " + file.string() + ": " + c.error + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedReplay,
    ::testing::Values(
        DamagedCase{"TruncatedLine", GoodFile() + "touch up 0 27",
                    "line 11: cut short: the file ends inside this line"},
        DamagedCase{"MissingWords", GoodFile() + "touch up 0 27\n",
                    "line 11: expected \"touch up FINGER X Y\""},
        DamagedCase{"BadNumber", Replaced(GoodFile(), "frame 0.05", "frame 0.05x"),
                    "line 10: \"0.05x\" is not a number of seconds"},
        DamagedCase{"BadPosition", Replaced(GoodFile(), "270 480", "270 nan"),
                    "line 9: \"nan\" is not a position"},
        DamagedCase{"UnknownEvent", GoodFile() + "touch jump 0 1 2\n",
                    "line 11: unknown event \"touch jump\""},
        DamagedCase{"UnknownKey", GoodFile() + "key down F13\n", "line 11: unknown key \"F13\""},
        DamagedCase{"UnknownOption",
                    Replaced(GoodFile(), "frame 0.03", "option turbo 1\nframe 0.03"),
                    "line 8: unknown option \"turbo 1\""},
        DamagedCase{"WrongVersion", GoodFile("0.0.9"),
                    "line 2: recorded by Lanefire 0.0.9, but this is Lanefire " +
                        std::string(GameVersion()) +
                        ", whose frames would differ; replay it with Lanefire 0.0.9"},
        DamagedCase{"NewerFormat", Replaced(GoodFile(), "replay 1", "replay 2"),
                    "line 1: replay format 2; this version of the game reads format 1"},
        DamagedCase{"HeaderCutShort",
                    "lanefire-replay 1\nversion " + std::string(GameVersion()) + "\n",
                    "line 3: the header ends early (the file is cut short or not a replay)"},
        DamagedCase{"AfterTheEnd", GoodFile() + "end 2 frames\nframe 0.1\n",
                    "line 12: nothing may follow the end state"},
        DamagedCase{"NotAReplayAtAll", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
                    "line 1: not a Lanefire replay (one starts with \"lanefire-replay \")"},
        DamagedCase{"ClockBeyondAnyZone",
                    Replaced(GoodFile(), "clock 0 0", "clock 1798941745899951078 999999999999"),
                    "line 4: \"999999999999\" is not a zone offset from -64800 to 64800 seconds"},
        DamagedCase{"MissingFile", "", "cannot be read: No such file or directory"}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return info.param.name; });

TEST(Replay, AFolderIsRefusedAsOne) {
    testing::Harness folder;
    const Result result = RunApp("--headless --replay " + folder.TempDir().string());
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_EQ(result.output,
              "lanefire: " + folder.TempDir().string() + ": is a folder, not a replay file\n");
}

TEST(Replay, AFileWithWindowsLineEndingsReplays) {
    testing::Harness folder;
    const std::filesystem::path file = folder.TempDir() / "windows.replay";
    // What two frames without a run come to: nothing was played, so each count but the frames is
    // 0. The replay has to produce this same text to match.
    std::string text = GoodFile() +
                       "end 2 frames (0 paused), score 0, best 0, coins 0, 0 crashes, "
                       "0 revivals\n";
    // Each step goes past the inserted character and the line break behind it. A step of 1 would
    // find the same line break again and never end.
    for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos; at += 2) {
        text.insert(at, "\r");
    }
    std::ofstream(file, std::ios::binary) << text;
    const Result result = RunApp("--headless --replay " + file.string());
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("The replay matches its recording"), std::string::npos)
        << result.output;
}

TEST(Replay, ARecordingCutShortStillReplaysAndSaysThereIsNothingToCompare) {
    testing::Harness folder;
    const std::filesystem::path file = folder.TempDir() / "cut.replay";
    // No end line follows the two frames, as when the recording program was stopped before it
    // could finish.
    std::ofstream(file) << GoodFile();
    const Result result = RunApp("--headless --replay " + file.string());
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("End state: 2 frames (0 paused)"), std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("no end state"), std::string::npos) << result.output;
}

TEST(Replay, AReplayThatEndsOtherwiseThanItsRecordingSaysSo) {
    testing::Harness folder;
    const std::filesystem::path file = folder.TempDir() / "other.replay";
    // Two frames without a run score nothing, so a recorded score of 99 cannot be reached.
    std::ofstream(file) << GoodFile() << "end 2 frames (0 paused), score 99\n";
    const Result result = RunApp("--headless --replay " + file.string());
    // Apart from the 2 of a refused file, so that a script can tell a replay that diverged from
    // one that never ran.
    EXPECT_EQ(result.exitCode, 3) << result.output;
    EXPECT_NE(result.output.find("the replay diverged from its recording, which ended with: 2 "
                                 "frames (0 paused), score 99\n"),
              std::string::npos)
        << result.output;
}

TEST(Replay, TakesNothingFromTheCommandLineThatTheRecordingFixes) {
    // The values are there because most of these options need one; without it the parser would
    // complain about that first.
    for (const std::string option : {"--seed 3", "--offline", "--ads-fill 0.5", "--autopilot",
                                     "--frames 5", "--record b.replay", "--scene RenderCheck"}) {
        std::istringstream words("--replay a.replay " + option);
        std::vector<std::string> arguments;
        for (std::string word; words >> word;) arguments.push_back(word);
        // Up to the first space. An option without a value has none, and substr then takes the
        // whole text.
        const std::string name = option.substr(0, option.find(' '));
        EXPECT_EQ(ParseOptions(arguments).error, name + " excludes --replay") << option;
    }
    // How the replay is shown and where data is kept are no part of the recording, so these
    // options stay allowed.
    EXPECT_EQ(ParseOptions({"--replay", "a.replay", "--headless", "--data-dir", "d"}).error, "");
}

}  // namespace
}  // namespace lf::app
