#pragma once

namespace lf {

// Without a sound card the desktop's sound library prints each failed probe; our warning says
// it once. Nothing to quiet in a browser.
void QuietSoundLibraryErrors();

}  // namespace lf
