#pragma once

#include "app/Options.h"

namespace lf::app {

// Plays the game as the options say, headless or in a window; returns the exit code.
int Run(const Options& options);

}  // namespace lf::app
