#pragma once

#include <vector>

#include "platform/render/RenderBackend.h"
#include "platform/ui/EventSystem.h"

namespace lf {

// A full-screen layer over everything (an advert). While it is open the game is paused, it is
// drawn over the last picture, and it alone receives the pointer.
class Overlay {
  public:
    virtual ~Overlay() = default;
    virtual bool IsOpen() const = 0;
    // The shapes to draw on a screen of this size, back to front.
    virtual void Layout(std::vector<OverlayShape>& shapes, int width, int height) = 0;
    virtual void OnPointer(PointerPhase phase, Vec2 position) = 0;
};

}  // namespace lf
