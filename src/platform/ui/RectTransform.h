#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Rect.h"

namespace lf {

// Where a layout rectangle sits: a rectangle in canvas units, and the map that takes its
// points to screen pixels (offset + scale * point, per axis).
struct RectPlacement {
    Rect rect;
    Vec2 offset{0, 0};
    Vec2 scale{1, 1};

    Rect ToScreen() const;
};

// A widget's rectangle, laid out in its parent's rectangle as the familiar anchors, pivot,
// anchored position and size delta say. The object's local scale (x, y) scales it about its
// pivot, children with it; its local position and rotation are not used for layout.
class RectTransform final : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};  // fractions of the parent's rectangle
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};       // fraction of this rectangle
    Vec2 anchoredPosition{0, 0};  // pivot from the anchors' reference point, canvas units
    Vec2 sizeDelta{100, 100};     // size beyond the anchors' span, canvas units

    // Anchors at the parent's corners: the rectangle fills its parent.
    void Stretch();
    // The size in canvas units, before any scale.
    Vec2 size() const;
    // The rectangle on the screen, in pixels with the origin at the bottom left.
    Rect screenRect() const;

    RectPlacement Place() const;
    // Placement inside a parent that is already placed.
    RectPlacement PlaceIn(const RectPlacement& parent) const;
};

// The placement that children of `transform` are laid out in: a canvas, a layout rectangle,
// or, for anything else, an empty rectangle at the screen's origin.
RectPlacement PlacementOf(const Transform& transform);

}  // namespace lf
