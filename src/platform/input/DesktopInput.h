#pragma once

#include <vector>

#include "platform/input/Gamepads.h"
#include "platform/input/Input.h"
#include "platform/render/Overlay.h"

namespace lf {

// What the window's event queue told the application, besides input.
struct DesktopEvents {
    bool quit = false;       // the window was closed
    bool focusLost = false;  // the app counts as paused: save what must not be lost
    bool focusGained = false;
    bool resized = false;
    bool screenshot = false;  // F12
    bool frameStats = false;  // F3: show or hide the frame figures
};

// Turns the desktop's events into the game's touches: a mouse drag is a touch, real touch
// screens give their fingers, and the arrow keys, W A S D and a game controller's d-pad (or
// left stick) also make a short swipe in their direction, so the game reads nothing but
// touches. Keys and pad buttons still arrive as themselves.
class DesktopInput {
  public:
    static constexpr int kMouseFinger = 0;
    static constexpr int kKeyFinger = 100;
    static constexpr int kFirstTouchFinger = 1;
    // A keyboard swipe covers this share of the screen, well past any swipe threshold.
    static constexpr float kKeySwipeShare = 0.3f;
    static constexpr int kKeySwipeFrames = 2;

    explicit DesktopInput(Input& input) : input_(input) {}

    // Reads every pending event. Sizes are the drawable's pixels; pixelScale turns window
    // points into those pixels. While an overlay is open the pointer goes to it alone.
    DesktopEvents Pump(int width, int height, float pixelScale, Overlay* overlay = nullptr);

  private:
    void KeySwipe(Vec2 direction, int width, int height);
    void Pointer(PointerPhase phase, Vec2 position, int finger, Overlay* overlay);
    void PadButtons(int width, int height, Overlay* overlay);

    Input& input_;
    Gamepads gamepads_;
    std::vector<PadChange> padChanges_;
    bool mouseDown_ = false;
};

}  // namespace lf
