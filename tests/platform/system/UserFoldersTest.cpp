/*
 * Checks how the pictures and state folders are found from environment variables and the desktop's
 * user-dirs.dirs, how a folder is shown to the player, and how a free file name is chosen. The
 * lookups run against variables set for the length of a scope, with a temporary home folder where
 * files must be read. Objects that set a variable have to live until the call under test has
 * returned. An empty path is the answer when there is no home folder to start from.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include "platform/system/UserFolders.h"
#include "support/ScopedVariable.h"

namespace lf {
namespace {

namespace fs = std::filesystem;
using lf::testing::ScopedVariable;

// A home folder of the test's own, with its .config.
struct Home {
    Home() {
        // mkdtemp writes the chosen name over the X's in place, so it needs a writable string, and
        // the path is taken from that string afterwards.
        std::string pattern = (fs::temp_directory_path() / "lanefire-home-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
        fs::create_directories(path / ".config");
    }
    ~Home() {
        std::error_code ignored;
        // The overload with an error code is used so that a failed removal does not throw out of
        // the destructor.
        fs::remove_all(path, ignored);
    }
    void UserDirs(const std::string& lines) const {
        // The temporary stream is closed at the end of the statement, so the lines are in the file
        // before a lookup reads it. A second call replaces the earlier contents.
        std::ofstream(path / ".config" / "user-dirs.dirs") << lines;
    }
    fs::path path;
};

struct PicturesCase {
    const char* what;
    std::string userDirs;                 // user-dirs.dirs, none when empty
    // std::nullopt leaves the variable unset, which is not the same as setting it to an empty
    // string.
    std::optional<std::string> variable;  // $XDG_PICTURES_DIR
    std::string expected;                 // "~" stands for the home folder
};

void PrintTo(const PicturesCase& c, std::ostream* out) {
    *out << c.what;
}

class PicturesFolder : public ::testing::TestWithParam<PicturesCase> {};

TEST_P(PicturesFolder, IsFoundAsTheDesktopsOwnToolFindsIt) {
    const PicturesCase& c = GetParam();
    const Home home;
    if (!c.userDirs.empty()) home.UserDirs(c.userDirs);
    const ScopedVariable homeVariable("HOME", home.path.string());
    // Unset so that a value from the machine running the test cannot lead the lookup away from the
    // .config folder made above.
    const ScopedVariable config("XDG_CONFIG_HOME", std::nullopt);
    const ScopedVariable pictures("XDG_PICTURES_DIR", c.variable);
    std::string expected = c.expected;
    // The temporary folder's name is known only at run time, so the table writes "~/Bilder" and
    // the home path is put in place of the first character here.
    if (expected.starts_with("~")) expected = home.path.string() + expected.substr(1);
    EXPECT_EQ(DesktopPicturesFolder(), fs::path(expected)) << c.what;
}

// The order of preference is the file, then an absolute variable, then ~/Pictures. The skipped
// lines fail in four ways: no quotes, a relative folder, $HOME running on into a longer name, and
// no closing quote.
INSTANTIATE_TEST_SUITE_P(
    Cases, PicturesFolder,
    ::testing::Values(
        PicturesCase{"nothing set", "", std::nullopt, "~/Pictures"},
        PicturesCase{"a localised desktop",
                     "# written by xdg-user-dirs-update\n"
                     "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                     "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
                     std::nullopt, "~/Bilder"},
        PicturesCase{"the file before the variable", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
                     "/srv/pictures", "~/Bilder"},
        PicturesCase{"an absolute folder with an escaped quote",
                     "  XDG_PICTURES_DIR = \"/data/my \\\"shots\\\"\"\n", std::nullopt,
                     "/data/my \"shots\""},
        PicturesCase{"the last line counts",
                     "XDG_PICTURES_DIR=\"$HOME/Old\"\nXDG_PICTURES_DIR=\"$HOME/New\"\n",
                     std::nullopt, "~/New"},
        PicturesCase{"lines of another form are skipped",
                     "XDG_PICTURES_DIR=$HOME/Unquoted\nXDG_PICTURES_DIR=\"relative\"\n"
                     "XDG_PICTURES_DIR=\"$HOMEWORK\"\nXDG_PICTURES_DIR=\"$HOME/Open\n",
                     std::nullopt, "~/Pictures"},
        PicturesCase{"the variable", "", "/srv/pictures", "/srv/pictures"},
        PicturesCase{"a relative variable is ignored", "", "pictures", "~/Pictures"}));

TEST(PicturesFolder, IsReadFromTheConfigFolderTheVariableNames) {
    const Home home;
    const fs::path config = home.path / "elsewhere";
    fs::create_directories(config);
    std::ofstream(config / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
    // A second file in the usual place, with another answer: finding Bilder would mean that
    // XDG_CONFIG_HOME had been passed over.
    home.UserDirs("XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    const ScopedVariable homeVariable("HOME", home.path.string());
    const ScopedVariable configVariable("XDG_CONFIG_HOME", config.string());
    EXPECT_EQ(DesktopPicturesFolder(), home.path / "Fotos");
}

TEST(PicturesFolder, WithoutAHomeThereIsNone) {
    const ScopedVariable home("HOME", std::nullopt);
    // Even an absolute folder in the variable does not help when HOME is unset.
    const ScopedVariable pictures("XDG_PICTURES_DIR", "/srv/pictures");
    EXPECT_EQ(DesktopPicturesFolder(), fs::path());
}

TEST(StateFolder, IsTheVariableElseUnderTheHomeFolder) {
    const ScopedVariable home("HOME", "/home/player");
    {
        const ScopedVariable state("XDG_STATE_HOME", "/var/state");
        EXPECT_EQ(StateFolder(), fs::path("/var/state"));
    }
    {
        const ScopedVariable state("XDG_STATE_HOME", "relative");
        EXPECT_EQ(StateFolder(), fs::path("/home/player/.local/state"));
    }
    const ScopedVariable state("XDG_STATE_HOME", std::nullopt);
    EXPECT_EQ(StateFolder(), fs::path("/home/player/.local/state"));
    // Hides the HOME set at the top of the test. The two objects are destroyed in reverse order,
    // this one first.
    const ScopedVariable noHome("HOME", std::nullopt);
    EXPECT_EQ(StateFolder(), fs::path());
}

TEST(ShownFolder, WritesTheHomeFolderAsATilde) {
    struct Case {
        const char* home;
        const char* folder;
        const char* shown;
    };
    // A match must end at a whole folder name, so /home/player2 is not inside /home/player, and a
    // slash at the end of HOME makes no difference. A home of "/" is not shortened, though every
    // absolute path begins with it.
    for (const Case& c : {
             Case{"/home/player", "/home/player/Pictures/Lanefire", "~/Pictures/Lanefire"},
             Case{"/home/player/", "/home/player/Pictures", "~/Pictures"},
             Case{"/home/player", "/home/player", "~"},
             Case{"/home/player", "/home/player2/Pictures", "/home/player2/Pictures"},
             Case{"/home/player", "/tmp/Lanefire", "/tmp/Lanefire"},
             Case{"/", "/tmp/Lanefire", "/tmp/Lanefire"},
         }) {
        const ScopedVariable home("HOME", c.home);
        EXPECT_EQ(ShownFolder(c.folder), c.shown) << c.home << " " << c.folder;
    }
    const ScopedVariable noHome("HOME", std::nullopt);
    EXPECT_EQ(ShownFolder("/home/player/Pictures"), "/home/player/Pictures");
}

TEST(FreeFileName, NumbersASecondPictureOfTheSameName) {
    const Home folder;
    const fs::path wanted = folder.path / "lanefire-20270103-120000.png";
    // Asking for a name does not reserve it: the answer changes only after the test has created
    // the file. Numbering starts at 2 and goes before the extension.
    EXPECT_EQ(FreeFileName(wanted), wanted);
    std::ofstream(wanted) << "first";
    EXPECT_EQ(FreeFileName(wanted), folder.path / "lanefire-20270103-120000-2.png");
    std::ofstream(folder.path / "lanefire-20270103-120000-2.png") << "second";
    EXPECT_EQ(FreeFileName(wanted), folder.path / "lanefire-20270103-120000-3.png");
}

}  // namespace
}  // namespace lf
