#pragma once

#include <string>

namespace lf::app {

// The manual page, lanefire(6), in the man macros: the options and the controls come from the
// command line's own declarations, so the page never tells another story than --help.
std::string ManPage();

}  // namespace lf::app
