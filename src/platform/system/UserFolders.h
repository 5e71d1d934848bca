#pragma once

#include <filesystem>
#include <string>

namespace lf {

// The desktop's pictures folder, found as `xdg-user-dir PICTURES` finds it: XDG_PICTURES_DIR
// in user-dirs.dirs (under $XDG_CONFIG_HOME, else ~/.config), else the variable of that name,
// else ~/Pictures. Empty without a home folder, where no desktop has one.
std::filesystem::path DesktopPicturesFolder();

// Where a program keeps what it should remember between runs but is not the user's data
// (logs): $XDG_STATE_HOME, else ~/.local/state. Empty when neither is known.
std::filesystem::path StateFolder();

// A folder as a message shows it to a person: under the home folder as ~/..., so the part that
// tells one folder from another is what fits.
std::string ShownFolder(const std::filesystem::path& folder);

// `wanted` when no file has that name yet, else the first free of NAME-2.EXT, NAME-3.EXT...,
// so a second picture in the same second never writes over the first.
std::filesystem::path FreeFileName(const std::filesystem::path& wanted);

}  // namespace lf
