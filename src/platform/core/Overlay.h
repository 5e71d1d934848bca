#pragma once

#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Math.h"

namespace lf {

enum class PointerPhase { Began, Moved, Ended, Canceled };

// A flat shape over everything, in screen pixels: a rectangle, with text if any.
struct OverlayShape {
    Vec2 min{0, 0};
    Vec2 size{0, 0};
    Color color = kWhite;
    std::string text;
    float fontSize = 0;  // pixels; 0 draws no text
    Color textColor = kBlack;
};

// A layer over everything (adverts). While it is open the game is paused, it is drawn over the
// last picture, and it alone receives the pointer and the back key. Closed, it may still draw
// (a banner).
class Overlay {
  public:
    virtual ~Overlay() = default;
    virtual bool IsOpen() const = 0;
    // The shapes to draw on a screen of this size, back to front; asked every drawn frame.
    virtual void Layout(std::vector<OverlayShape>& shapes, int width, int height) = 0;
    virtual void OnPointer(PointerPhase phase, Vec2 position) = 0;
    // A phone's back button: the desktop's Escape.
    virtual void OnBack() {}
};

}  // namespace lf
