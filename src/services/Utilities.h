#pragma once

namespace Tarvo {

// What the buttons that lead out of the game, or only click, call. Links go to the system's
// URL opener as they stand.
class Utilities {
  public:
    // The button sound, when the sound service exists.
    static void ButtonClickSound();
    // The app's store page; only the two phones have one.
    static void RateApp();
    static void OpenFacebookPage();
    // The developer's home page.
    static void OpenTwitterPage();
};

}  // namespace Tarvo
