/*
 * Follows each pointer from touch to release and turns a release over the button it began on into
 * a click. A pointer occupies a slot of pointers_ while it is down, an id of -1 marking a free
 * one, and every hit test goes through all active canvases.
 */
#include "platform/ui/PointerRouter.h"

#include <cassert>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace lf {

PointerRouter::PointerRouter() {
    assert(current_ == nullptr && "one event system at a time");
    current_ = this;
}

PointerRouter::~PointerRouter() {
    current_ = nullptr;
}

Graphic* PointerRouter::Raycast(Vec2 screenPosition) {
    Graphic* best = nullptr;
    int bestOrder = 0;
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        Graphic* hit = canvas->Raycast(screenPosition);
        // Later canvases of the same order are drawn over earlier ones.
        if (hit && (!best || canvas->sortingOrder >= bestOrder)) {
            best = hit;
            bestOrder = canvas->sortingOrder;
        }
    }
    return best;
}

Button* PointerRouter::ButtonUnder(Vec2 screenPosition) {
    Graphic* hit = Raycast(screenPosition);
    if (!hit) return nullptr;
    // The nearest button at or above the hit graphic decides; if it is not interactive, nothing
    // behind it is tried.
    Button* button = hit->gameObject().GetComponentInParent<Button>();
    return button && button->IsInteractive() ? button : nullptr;
}

void PointerRouter::HandlePointer(int pointerId, PointerPhase phase, Vec2 screenPosition) {
    Pointer* pointer = nullptr;
    for (Pointer& candidate : pointers_) {
        if (candidate.id == pointerId) pointer = &candidate;
    }
    if (phase == PointerPhase::Began) {
        if (!pointer) {
            for (Pointer& candidate : pointers_) {
                if (candidate.id == -1 && !pointer) pointer = &candidate;
            }
        }
        if (!pointer) return;  // more fingers than anyone uses
        // A pointer that begins again without having ended releases its former button first, which
        // would otherwise stay pressed.
        if (Button* old = pointer->pressed.get()) old->SetPressed(false);
        pointer->id = pointerId;
        Button* under = ButtonUnder(screenPosition);
        // A press on a button that has just appeared still takes the slot, but its release clicks
        // nothing.
        pointer->pressed = under && !under->JustAppeared() ? under : nullptr;
        if (Button* pressed = pointer->pressed.get()) pressed->SetPressed(true);
        return;
    }
    if (!pointer || phase == PointerPhase::Moved) return;

    Button* pressed = pointer->pressed.get();
    *pointer = Pointer{};
    if (!pressed) return;
    pressed->SetPressed(false);
    // The slot is already free here, so the click's listeners run with this pointer's state
    // cleared.
    if (phase == PointerPhase::Ended && ButtonUnder(screenPosition) == pressed) pressed->Click();
}

}  // namespace lf
