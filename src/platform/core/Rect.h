#pragma once

#include "platform/core/Math.h"

namespace lf {

// An axis-aligned rectangle: its lower-left corner and its size.
struct Rect {
    Vec2 min{0, 0};
    Vec2 size{0, 0};

    Vec2 max() const { return min + size; }
    Vec2 center() const { return min + size * 0.5f; }
    bool Contains(Vec2 point) const {
        const Vec2 high = max();
        return point.x >= min.x && point.y >= min.y && point.x <= high.x && point.y <= high.y;
    }
};

}  // namespace lf
