#pragma once

#include <filesystem>

namespace lf {

// The desktop's pictures folder, found as `xdg-user-dir PICTURES` finds it: XDG_PICTURES_DIR
// in user-dirs.dirs (under $XDG_CONFIG_HOME, else ~/.config), else the variable of that name,
// else ~/Pictures. Empty without a home folder, where no desktop has one.
std::filesystem::path DesktopPicturesFolder();

// Where a program keeps what it should remember between runs but is not the user's data
// (logs): $XDG_STATE_HOME, else ~/.local/state. Empty when neither is known.
std::filesystem::path StateFolder();

}  // namespace lf
