#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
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
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "run/GameManager.h"
#include "run/ScoreManager.h"
#include "support/Harness.h"

namespace lf::app {
namespace {

struct Result {
    int exitCode;
    std::string output;
};

Result RunApp(const std::string& arguments) {
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY " LANEFIRE_APP_PATH " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    std::array<char, 256> buffer{};
    while (pipe && fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    const int status = pipe ? pclose(pipe) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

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
        PlayerPrefs::SetInt("firstTime", 1);
        PlayerPrefs::SetInt("TARVO_COINS", 250);
        PlayerPrefs::SetInt("HIGHSCORE", 40);
        file_ = harness_.TempDir() / "run.replay";
        Options options;
        options.record = file_.string();
        session_.emplace(options);
        session_->PrepareTheRun(seed);
        network().settings().viewer = ads::AdViewer::Person;
        EXPECT_TRUE(session_->Start(harness_.engine(), harness_.platform()));
        overlay_ = session_->OverlayForTheDesktop(&network());
        content::RegisterScenes();
        SceneManager::LoadScene(content::kMainScene);
        harness_.Frames(1);
    }

    testing::Harness& harness() { return harness_; }
    ads::AdNetwork& network() { return harness_.platform().ads(); }
    Overlay& overlay() { return *overlay_; }
    GameState state() { return GameManager::Instance()->GameState(); }

    bool Tap(const std::string& name) {
        for (Button* button : World::Current().FindObjectsOfType<Button>(false)) {
            if (button->gameObject().name() != name || !button->IsInteractive()) continue;
            harness_.platform().input().Tap(
                button->GetComponent<RectTransform>()->screenRect().center());
            harness_.Frames(3);
            return true;
        }
        return false;
    }
    bool Until(const std::function<bool()>& done, double seconds) {
        for (double end = Time::realtimeSinceStartup() + seconds;
             Time::realtimeSinceStartup() < end;) {
            if (done()) return true;
            harness_.Frames(1);
        }
        return done();
    }
    // The close button of a full-screen advert, clicked as the desktop passes a click on.
    void ClickClose() {
        // Top right, as the network draws it on the default screen.
        const Vec2 at{540 - 24 - 30, 960 - 24 - 30};
        overlay().OnPointer(PointerPhase::Began, at);
        overlay().OnPointer(PointerPhase::Ended, at);
        harness_.Frames(1);
    }

    // The recorded end state.
    std::string Finish() {
        EXPECT_EQ(session_->Finish(), 0);
        session_.reset();
        const std::string last = LastLineOf(file_);
        EXPECT_TRUE(last.starts_with("end ")) << last;
        return last.substr(4);
    }
    const std::filesystem::path& file() const { return file_; }

  private:
    testing::Harness harness_;
    std::filesystem::path file_;
    std::optional<ReplaySession> session_;
    Overlay* overlay_ = nullptr;
};

// The binary replays `file` to `end`, and leaves the player's saved game alone.
void ExpectTheReplayEndsAs(const std::filesystem::path& file, const std::string& end) {
    const std::filesystem::path untouched = file.string() + ".player";
    const Result replay =
        RunApp("--headless --replay " + file.string() + " --data-dir " + untouched.string());
    EXPECT_EQ(replay.exitCode, 0) << replay.output;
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
    ASSERT_TRUE(run.Until([&] { return run.Tap("ReviveButton"); }, 3));
    ASSERT_EQ(run.network().showingFormat(), ads::FullScreenFormat::Rewarded);
    run.harness().Frames(160);  // past the reward's five seconds
    run.ClickClose();
    ASSERT_TRUE(run.Until([&] { return run.state() == GameState::Playing; }, 2));
    ASSERT_TRUE(run.Until([&] { return run.state() == GameState::GameOver; }, 240));
    ASSERT_TRUE(run.Until([&] { return !run.network().IsOpen() && run.Tap("RestartButton"); }, 8));
    run.harness().Seconds(4);

    const std::string end = run.Finish();
    EXPECT_NE(end.find(", 1 revivals"), std::string::npos) << end;
    EXPECT_NE(end.find(" paused)"), std::string::npos) << end;
    EXPECT_EQ(end.find("(0 paused)"), std::string::npos) << "the adverts paused it: " << end;
    ExpectTheReplayEndsAs(run.file(), end);
}

TEST(Replay, AWindowsVaryingFrameTimesReplayExactly) {
    for (const std::uint64_t seed : {1u, 8u}) {
        RecordedRun run(seed);
        Autopilot pilot(run.harness().engine(), run.harness().platform().input());
        ASSERT_TRUE(run.Tap("PlayButton"));
        // Frames as a window gives them: uneven, with the odd hitch beyond the frame cap.
        for (int frame = 0; frame < 1800; ++frame) {
            const double jitter = std::sin(frame * 0.7) * 0.006;
            run.harness().engine().Frame(frame % 400 == 399 ? 0.45 : 1.0 / 60.0 + jitter);
        }
        const std::string end = run.Finish();
        EXPECT_NE(end.find("1804 frames"), std::string::npos) << end;
        ExpectTheReplayEndsAs(run.file(), end);
    }
}

TEST(Replay, TheBinaryRecordsAndReplaysItsOwnRuns) {
    for (const std::string seed : {"2", "6"}) {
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
        ExpectTheReplayEndsAs(file,
                              recorded.output.substr(from, recorded.output.find('\n', at) - from));
    }
}

}  // namespace
}  // namespace lf::app
