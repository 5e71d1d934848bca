#pragma once

#include <string_view>

#include "app/Options.h"

namespace lf::app {

// What the engine calls the game in its folders, files and texts.
inline constexpr std::string_view kGameName = "Lanefire";

// Plays the game as the options say, headless or in a window; returns the exit code.
int Run(const Options& options);

}  // namespace lf::app
