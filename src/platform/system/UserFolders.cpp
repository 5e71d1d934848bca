/*
 * Finds the folders for pictures and for state from environment variables and the desktop's
 * user-dirs.dirs, and shapes folder and file names. Each lookup tries its sources in order, and
 * one that is missing or malformed yields nothing, so the next is tried. The folders are returned
 * without being created or checked for existence.
 */
#include "platform/system/UserFolders.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace lf {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPicturesKey = "XDG_PICTURES_DIR";

// A variable that is set but empty counts as unset.
const char* NonEmptyVariable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// The XDG rules say a relative XDG_* folder is invalid and must be ignored.
std::optional<fs::path> AbsoluteVariable(const char* name) {
    const char* value = NonEmptyVariable(name);
    if (!value || !fs::path(value).is_absolute()) return std::nullopt;
    return fs::path(value);
}

void SkipSpaces(std::string_view& text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
}

// One line of user-dirs.dirs, which holds only lines of the form XDG_NAME_DIR="$HOME/yyy" or
// XDG_NAME_DIR="/yyy", with a backslash before a character to be taken as it stands.
std::optional<fs::path> PicturesLine(std::string_view line, const fs::path& home) {
    // With home /home/al, the line XDG_PICTURES_DIR="$HOME/Pics" starts the folder as /home/al,
    // and the loop below adds /Pics up to the closing quote.
    SkipSpaces(line);
    if (!line.starts_with(kPicturesKey)) return std::nullopt;
    line.remove_prefix(kPicturesKey.size());
    SkipSpaces(line);
    if (!line.starts_with('=')) return std::nullopt;
    line.remove_prefix(1);
    SkipSpaces(line);
    if (!line.starts_with('"')) return std::nullopt;
    line.remove_prefix(1);
    std::string folder;
    if (line.starts_with("$HOME")) {
        line.remove_prefix(5);
        // Without this check "$HOMEWORK/x" would be read as the home folder followed by WORK/x.
        if (!line.starts_with('/') && !line.starts_with('"')) return std::nullopt;
        folder = home.string();
    } else if (!line.starts_with('/')) {
        return std::nullopt;
    }
    while (!line.empty() && line.front() != '"') {
        // The backslash is dropped and the next character is added unseen by the loop's test, so
        // an escaped quote does not end the folder.
        if (line.front() == '\\' && line.size() > 1) line.remove_prefix(1);
        folder += line.front();
        line.remove_prefix(1);
    }
    if (line.empty()) return std::nullopt;  // no closing quote
    return fs::path(folder);
}

std::optional<fs::path> PicturesFromUserDirs(const fs::path& home) {
    const fs::path config = AbsoluteVariable("XDG_CONFIG_HOME").value_or(home / ".config");
    std::ifstream in(config / "user-dirs.dirs");
    std::optional<fs::path> found;
    // The last line that names the folder counts.
    for (std::string line; std::getline(in, line);) {
        // A later line that does not parse leaves an earlier good one in place. A file that cannot
        // be opened gives no lines, and so no folder.
        if (std::optional<fs::path> folder = PicturesLine(line, home)) found = std::move(folder);
    }
    return found;
}

}  // namespace

fs::path DesktopPicturesFolder() {
    const char* home = NonEmptyVariable("HOME");
    if (!home) return {};
    if (std::optional<fs::path> listed = PicturesFromUserDirs(home)) return *listed;
    if (std::optional<fs::path> variable = AbsoluteVariable("XDG_PICTURES_DIR")) return *variable;
    return fs::path(home) / "Pictures";
}

fs::path StateFolder() {
    if (std::optional<fs::path> state = AbsoluteVariable("XDG_STATE_HOME")) return *state;
    if (const char* home = NonEmptyVariable("HOME")) return fs::path(home) / ".local" / "state";
    return {};
}

std::string ShownFolder(const fs::path& folder) {
    const std::string shown = folder.lexically_normal().string();
    const char* home = NonEmptyVariable("HOME");
    if (!home) return shown;
    std::string homeFolder = fs::path(home).lexically_normal().string();
    while (homeFolder.size() > 1 && homeFolder.back() == '/') homeFolder.pop_back();
    // With / as home, every absolute path would lie under it, so the path is shown whole.
    if (homeFolder == "/") return shown;
    if (shown == homeFolder || shown == homeFolder + "/") return "~";
    if (!shown.starts_with(homeFolder + "/")) return shown;  // /home/al is not under /home/a
    // With home /home/al, 8 characters long, /home/al/logs keeps its text from index 8 on and
    // becomes ~/logs.
    return std::string("~").append(shown, homeFolder.size());
}

fs::path FreeFileName(const fs::path& wanted) {
    std::error_code error;
    // Given an error code, the check does not throw: a failure reads as no such file, and the name
    // is returned.
    if (!fs::exists(wanted, error)) return wanted;
    for (int n = 2;; ++n) {
        fs::path numbered = wanted;
        // Each try starts again from `wanted`, so shot.png leads to shot-2.png and then
        // shot-3.png, not shot-2-3.png.
        numbered.replace_filename(wanted.stem().string() + "-" + std::to_string(n) +
                                  wanted.extension().string());
        if (!fs::exists(numbered, error)) return numbered;
    }
}

}  // namespace lf
