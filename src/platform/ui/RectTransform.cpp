/*
 * Computes layout by recursion up the parents: Place asks PlacementOf for the parent's placement,
 * which calls Place there, until a canvas, a plain object or the top ends the walk. Nothing is
 * cached here, so size and screenRect repeat the walk on every call.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace lf {

Rect RectPlacement::ToScreen() const {
    const Vec2 a = offset + scale * rect.min;
    const Vec2 b = offset + scale * rect.max();
    // A negative scale swaps the corners, so they are sorted to keep the size from going negative.
    const Vec2 low = glm::min(a, b);
    return {low, glm::max(a, b) - low};
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

Vec2 RectTransform::size() const {
    return Place().rect.size;
}

Rect RectTransform::screenRect() const {
    return Place().ToScreen();
}

RectPlacement RectTransform::Place() const {
    const Transform* parent = transform().parent();
    return PlaceIn(parent ? PlacementOf(*parent) : RectPlacement{});
}

RectPlacement RectTransform::PlaceIn(const RectPlacement& parent) const {
    const Rect& area = parent.rect;
    const Vec2 anchorLow = area.min + anchorMin * area.size;
    const Vec2 anchorHigh = area.min + anchorMax * area.size;
    // In a parent 1080 wide, anchors 0 and 1 with a delta of -40 give 1040.
    const Vec2 size = anchorHigh - anchorLow + sizeDelta;
    const Vec2 pivotPoint = glm::mix(anchorLow, anchorHigh, pivot) + anchoredPosition;
    const Vec2 scale = Vec2(transform().localScale());

    RectPlacement placed;
    placed.rect = {pivotPoint - pivot * size, size};
    // Scaling about the pivot, then the parent's own map.
    placed.offset = parent.offset + parent.scale * (pivotPoint - pivotPoint * scale);
    // With the pivot at 100 and scale 2 the offset is -100, so the pivot still maps to 100.
    placed.scale = parent.scale * scale;
    return placed;
}

RectPlacement PlacementOf(const Transform& transform) {
    const GameObject& object = transform.gameObject();
    if (const Canvas* canvas = object.GetComponent<Canvas>()) return canvas->Place();
    if (const RectTransform* rect = object.GetComponent<RectTransform>()) return rect->Place();
    return {};
}

}  // namespace lf
