#pragma once

#include <array>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Overlay.h"

namespace lf {

class Button;
class Graphic;

// Takes pointers (touches) to the interface and lays the canvases out each frame at the
// Render stage. Whoever reads the touches calls HandlePointer once per touch change, in the
// Input stage; positions are screen pixels from the bottom left.
class PointerRouter {
  public:
    static constexpr int kMaxPointers = 10;

    PointerRouter();
    ~PointerRouter();
    PointerRouter(const PointerRouter&) = delete;
    PointerRouter& operator=(const PointerRouter&) = delete;

    static PointerRouter& Current() { return *current_; }
    static bool Exists() { return current_ != nullptr; }

    // A pointer that begins and ends on the same interactive button clicks it. Only the
    // topmost raycast target under the pointer counts; a graphic inside a button (a label)
    // counts as the button.
    void HandlePointer(int pointerId, PointerPhase phase, Vec2 screenPosition);
    // The topmost raycast target of all canvases under a point, laid out afresh (the
    // renderer lays them out only to draw them).
    Graphic* Raycast(Vec2 screenPosition);

  private:
    Button* ButtonUnder(Vec2 screenPosition);

    struct Pointer {
        int id = -1;
        Ref<Button> pressed;
    };
    std::array<Pointer, kMaxPointers> pointers_;

    static inline PointerRouter* current_ = nullptr;
};

}  // namespace lf
