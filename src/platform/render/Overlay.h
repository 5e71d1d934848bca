#pragma once

#include <vector>

#include "platform/render/RenderBackend.h"
#include "platform/ui/PointerRouter.h"

namespace lf {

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
