#include "content/ui/Layout.h"

using namespace lf;

namespace content::ui {

namespace {

// The centre's offset along one axis: in from the low edge, in from the high edge, or moved
// from the middle.
float InsetAlong(float anchor, float margin, float size) {
    if (anchor == 0) return margin + size * 0.5f;
    if (anchor == 1) return -(margin + size * 0.5f);
    return margin;
}

}  // namespace

Place Inset(Vec2 anchor, Vec2 margin, Vec2 size) {
    return {anchor,
            {InsetAlong(anchor.x, margin.x, size.x), InsetAlong(anchor.y, margin.y, size.y)},
            size};
}

}  // namespace content::ui
