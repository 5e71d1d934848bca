#pragma once

#include <vector>

#include "platform/core/Overlay.h"
#include "platform/core/Screen.h"
#include "platform/input/Gamepads.h"
#include "platform/input/Input.h"

namespace lf {

// What the window's event queue told the application, besides input.
struct DesktopEvents {
    bool quit = false;       // the window was closed
    bool focusLost = false;  // the app counts as paused: save what must not be lost
    bool focusGained = false;
    bool resized = false;     // or shown again: read the drawable's size
    bool screenshot = false;  // F12
    bool frameStats = false;  // F3: show or hide the frame figures
    bool fullscreen = false;  // F11: full screen or back
};

// A point of the drawable (pixels from its bottom left) in the picture's pixels.
Vec2 DrawableToPicture(Vec2 drawablePoint, const PixelRect& picture);
// A pointer's place in the window (points from the top left) in the picture's pixels (from
// its bottom left). A point on the bars around the picture lies outside it.
Vec2 WindowToPicture(Vec2 windowPoint, float pixelScale, int drawableHeight,
                     const PixelRect& picture);

// Turns the desktop's events into the game's touches: a mouse drag is a touch, real touch
// screens give their fingers, and the arrow keys, W A S D (read by their place on the keyboard,
// every other key by its symbol) and a game controller's d-pad (or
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
    // points into those pixels. Touches come out in the pixels of the picture, which Screen
    // places on the drawable. While an overlay is open the pointer goes to it alone; the
    // focus still reaches the game.
    DesktopEvents Pump(int width, int height, float pixelScale, Overlay* overlay = nullptr);

  private:
    void KeySwipe(Vec2 direction);
    void Pointer(PointerPhase phase, Vec2 position, int finger, Overlay* overlay);
    void PadButtons(Overlay* overlay);

    Input& input_;
    Gamepads gamepads_;
    std::vector<PadChange> padChanges_;
    bool mouseDown_ = false;
};

}  // namespace lf
