#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/prefs/Preferences.h"
#include "platform/render/gl/PngFile.h"

namespace lf {
namespace {

namespace fs = std::filesystem;

// Both tools are needed: xvfb-run provides the display, and xdotool resizes the window and presses
// keys. Runs on the offscreen driver need neither.
bool HasXvfb() {
    return std::system("command -v xvfb-run > /dev/null && command -v xdotool > /dev/null") == 0;
}

bool HasOpenbox() {
    return std::system("command -v openbox > /dev/null") == 0;
}

// The game in a window, in a data folder of its own.
class WindowedApp : public ::testing::Test {
  protected:
    WindowedApp() {
        // A string copy of the path is made because mkdtemp writes the unique suffix over the six
        // X's in place.
        std::string pattern = (fs::temp_directory_path() / "lanefire-window-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
    }
    ~WindowedApp() override {
        std::error_code ignored;
        // The error_code overload reports a failure instead of throwing, which in a destructor
        // would end the whole test program.
        fs::remove_all(dir_, ignored);
    }

    // The game's command line, with this test's data folder.
    std::string Game(const std::string& options) const {
        return std::string(LANEFIRE_APP_PATH) + " --data-dir " + dir_.string() + " " + options;
    }

    // `screen` is an X screen size such as "1366x768", or empty for SDL's offscreen driver.
    // The GL and sound drivers keep memory to the end, so only our own code is checked for
    // leaks.
    int Run(const std::string& shell, const std::string& screen = "") {
        const std::string display = screen.empty()
                                        ? "SDL_VIDEODRIVER=offscreen sh -c "
                                        : "xvfb-run -a -s '-screen 0 " + screen + "x24' sh -c ";
        const std::string line =
            "env -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 XDG_STATE_HOME=" + dir_.string() +
            " "
            "SDL_AUDIODRIVER=dummy " +
            display + "\"" + shell + "\" > " + (dir_ / "out.txt").string() + " 2>&1";
        const int status = std::system(line.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Before a shell line: a window manager that frames the windows and carries out full
    // screen, once it has started (it runs its start-up command then).
    std::string WithWindowManager() const {
        const std::string ready = (dir_ / "wm-ready").string();
        return "rm -f " + ready + "; openbox --startup 'touch " + ready +
               "' & for i in \\$(seq 100); do [ -e " + ready + " ] && break; sleep 0.1; done; ";
    }

    std::string Output() const {
        std::ifstream in(dir_ / "out.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path dir_;
};

struct ScreenCase {
    std::string screen;
    bool windowManager;
    int width;
    int height;
};

void PrintTo(const ScreenCase& c, std::ostream* out) {
    *out << c.screen << (c.windowManager ? " with a window manager" : "");
}

class WindowOnAScreen : public WindowedApp, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(WindowOnAScreen, OpensAtAComfortablePortraitSizeItsFrameIncluded) {
    if (!HasXvfb()) GTEST_SKIP() << "no xvfb-run";
    const ScreenCase& c = GetParam();
    if (c.windowManager && !HasOpenbox()) GTEST_SKIP() << "no openbox";
    const fs::path shot = dir_ / "shot.png";
    EXPECT_EQ(Run((c.windowManager ? WithWindowManager() : std::string()) +
                      Game("--scene RenderCheck --at-frame 3 --screenshot " + shot.string()),
                  c.screen),
              0)
        << Output();
    int width = 0;
    int height = 0;
    const std::vector<std::uint8_t> pixels = ReadPng(shot, width, height);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    ASSERT_FALSE(pixels.empty());
    // The top rows are sky, the bottom rows road: the picture is no flat colour.
    EXPECT_NE(pixels[0] + pixels[1] + pixels[2],
              pixels[pixels.size() - 4] + pixels[pixels.size() - 3] + pixels[pixels.size() - 2]);
}

// 85 % of the height, in whole steps of 9 x 16; openbox's frame is 25 points tall.
INSTANTIATE_TEST_SUITE_P(Screens, WindowOnAScreen,
                         ::testing::Values(ScreenCase{"1280x1024", false, 486, 864},
                                           ScreenCase{"1366x768", false, 360, 640},
                                           ScreenCase{"1366x768", true, 351, 624},
                                           ScreenCase{"3840x2160", false, 1026, 1824}),
                         [](const auto& info) {
                             return "Screen" + info.param.screen +
                                    (info.param.windowManager ? "WithAWindowManager" : "");
                         });

TEST_F(WindowedApp, RemembersTheSizeThePlayerGaveTheWindow) {
    if (!HasXvfb()) GTEST_SKIP() << "no xvfb-run";
    const std::string shot = (dir_ / "shot.png").string();
    ASSERT_EQ(
        Run(Game("--scene RenderCheck --at-seconds 3 --screenshot " + shot) +
                // A moment first: the game fits its new window to the display once it shows.
                " & timeout 60 xdotool search --sync --name Lanefire sleep 1 windowsize 360 640; "
                "wait \\$!",
            "1280x1024"),
        0)
        << Output();
    {
        const std::unique_ptr<PrefsStore> prefs = PrefsStore::Open(PrefsFileIn(dir_));
        EXPECT_EQ(prefs->GetInt("WindowWidth"), 360);
        EXPECT_EQ(prefs->GetInt("WindowHeight"), 640);
    }
    fs::remove(shot);
    ASSERT_EQ(Run(Game("--scene RenderCheck --screenshot " + shot), "1280x1024"), 0) << Output();
    int width = 0;
    int height = 0;
    ReadPng(shot, width, height);
    EXPECT_EQ(width, 360);
    EXPECT_EQ(height, 640);
}

TEST_F(WindowedApp, F11ShowsThePictureBetweenBarsAndTheNextStartIsInFullScreenToo) {
    if (!HasXvfb()) GTEST_SKIP() << "no xvfb-run";
    if (!HasOpenbox()) GTEST_SKIP() << "no openbox";
    const std::string shot = (dir_ / "shot.png").string();
    ASSERT_EQ(
        Run(WithWindowManager() + Game("--scene RenderCheck --at-seconds 3 --screenshot " + shot) +
                " & timeout 60 xdotool search --sync --name Lanefire windowfocus --sync "
                "key F11; wait \\$!",
            "1280x1024"),
        0)
        << Output();
    int width = 0;
    int height = 0;
    ReadPng(shot, width, height);
    EXPECT_EQ(width, 576) << "the 9:16 picture as tall as the screen, between bars";
    EXPECT_EQ(height, 1024);
    {
        const std::unique_ptr<PrefsStore> prefs = PrefsStore::Open(PrefsFileIn(dir_));
        EXPECT_EQ(prefs->GetInt("Fullscreen"), 1);
    }
    fs::remove(shot);
    ASSERT_EQ(
        Run(WithWindowManager() + Game("--scene RenderCheck --screenshot " + shot), "1280x1024"), 0)
        << Output();
    ReadPng(shot, width, height);
    EXPECT_EQ(width, 576);
    EXPECT_EQ(height, 1024);
}

// With no window manager to carry out full screen the window keeps its size, and so does the
// picture, whether F11 was pressed once or twice: nothing is drawn past the window's edges.
TEST_F(WindowedApp, F11WithoutAWindowManagerKeepsThePictureInTheWindow) {
    if (!HasXvfb()) GTEST_SKIP() << "no xvfb-run";
    for (const std::string keys : {"key F11", "key F11 sleep 0.5 key F11"}) {
        const std::string shot = (dir_ / "shot.png").string();
        fs::remove(shot);
        fs::remove(PrefsFileIn(dir_));
        ASSERT_EQ(Run(Game("--scene RenderCheck --at-seconds 3 --screenshot " + shot) +
                          " & timeout 60 xdotool search --sync --name Lanefire windowfocus "
                          "--sync " +
                          keys + "; wait \\$!",
                      "1280x1024"),
                  0)
            << Output();
        int width = 0;
        int height = 0;
        ReadPng(shot, width, height);
        EXPECT_EQ(width, 486) << keys;
        EXPECT_EQ(height, 864) << keys;
    }
}

// A window out of sight draws nothing: the frame loop sleeps until the desktop says something,
// so one gap between shown pictures spans most of the 3 s away (a late event of the hiding
// itself may wake it once early; a loop that drew on would never leave a gap near a second).
TEST_F(WindowedApp, AHiddenWindowWaitsInsteadOfDrawing) {
    if (!HasXvfb()) GTEST_SKIP() << "no xvfb-run";
    ASSERT_EQ(Run(Game("--seconds 4 --frame-stats") +
                      " & sleep 1; timeout 60 xdotool search --sync --name Lanefire windowunmap "
                      "--sync sleep 3 windowmap --sync; wait \\$!",
                  "1280x1024"),
              0)
        << Output();
    const std::string output = Output();
    const std::string gap = "longest gap between presented frames ";
    const std::size_t at = output.find(gap);
    ASSERT_NE(at, std::string::npos) << output;
    EXPECT_GT(std::stod(output.substr(at + gap.size())), 1000) << output;
}

TEST_F(WindowedApp, TheWindowShowsTheGamesOwnIcon) {
    if (!HasXvfb() || std::system("command -v xprop > /dev/null") != 0) {
        GTEST_SKIP() << "no xvfb-run or xprop";
    }
    const std::string icon = (dir_ / "icon.txt").string();
    ASSERT_EQ(Run(Game("--scene RenderCheck --at-seconds 3 --screenshot " +
                       (dir_ / "shot.png").string()) +
                      " & xprop -id \\$(timeout 60 xdotool search --sync --name Lanefire | "
                      "head -1) _NET_WM_ICON | head -c 200 > " +
                      icon + "; wait \\$!",
                  "720x1280"),
              0)
        << Output();
    std::ifstream in(icon);
    std::stringstream said;
    said << in.rdbuf();
    EXPECT_NE(said.str().find("Icon (128 x 128)"), std::string::npos) << said.str();
}

TEST_F(WindowedApp, F12SavesIntoThePicturesFolderOfTheDesktopAndSaysWhere) {
    if (!HasXvfb()) GTEST_SKIP() << "no xvfb-run";
    // A localised desktop: its pictures folder is not ~/Pictures.
    fs::create_directories(dir_ / ".config");
    std::ofstream(dir_ / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    const std::string shot = (dir_ / "shot.png").string();
    ASSERT_EQ(Run("HOME=" + dir_.string() + " XDG_CONFIG_HOME= XDG_PICTURES_DIR= " +
                      Game("--verbose --scene RenderCheck --at-seconds 3 --screenshot " + shot) +
                      " & timeout 60 xdotool search --sync --name Lanefire windowfocus --sync "
                      "key F12; wait \\$!",
                  "720x1280"),
              0)
        << Output();
    const fs::path folder = dir_ / "Bilder" / "Lanefire";
    ASSERT_TRUE(fs::is_directory(folder)) << Output();
    const fs::directory_iterator saved(folder);
    ASSERT_NE(saved, fs::directory_iterator());
    EXPECT_EQ(saved->path().extension(), ".png");
    EXPECT_NE(Output().find("Screenshot written to " + saved->path().string()), std::string::npos)
        << Output();
    EXPECT_FALSE(fs::exists(dir_ / "Pictures")) << "no stray folder beside the desktop's own";
}

TEST_F(WindowedApp, ARunThatNeverUsesTheSavedGameCreatesNone) {
    for (const std::string options : {"--scene RenderCheck --frames 3", "--frames 0"}) {
        EXPECT_EQ(Run(Game(options)), 0) << Output();
        EXPECT_FALSE(fs::exists(PrefsFileIn(dir_))) << options;
    }
}

TEST_F(WindowedApp, FailsWhenItsScreenshotCannotBeWritten) {
    // Neither target can be written: /proc takes no new directories, and dir_ is itself a
    // directory, not a file.
    for (const fs::path& target : {fs::path("/proc/nope/x.png"), dir_}) {
        EXPECT_EQ(Run(Game("--scene RenderCheck --screenshot " + target.string())), 1) << Output();
        EXPECT_NE(Output().find("no screenshot was written to " + target.string()),
                  std::string::npos)
            << Output();
    }
    // A run that ends before the screenshot is due has not written it either.
    EXPECT_EQ(Run(Game("--scene RenderCheck --frames 2 --at-frame 5 --screenshot " +
                       (dir_ / "late.png").string())),
              1)
        << Output();
}

}  // namespace
}  // namespace lf
