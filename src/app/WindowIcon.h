#pragma once

#include "platform/window/Window.h"

namespace lf::app {

// Gives the window the game's own icon, which is built into the program so that a game run
// from its build folder has it as well as an installed one.
void AddTheIcon(WindowSettings& settings);

}  // namespace lf::app
