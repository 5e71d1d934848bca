/*
 * Places the active children below one another by rewriting their anchors, pivot and position,
 * keeping each one's height.
 */
#include "platform/ui/ColumnLayout.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace lf {

void ColumnLayout::Arrange() const {
    // With padding 10, spacing 5 and heights 40 and 60, the tops lie 10 and 55 down.
    float top = paddingTop;
    for (Transform* child : transform().children()) {
        if (!child->gameObject().activeSelf()) continue;
        RectTransform* rect = child->gameObject().GetComponent<RectTransform>();
        if (!rect) continue;
        const float height = rect->sizeDelta.y;
        rect->anchorMin = {0, 1};
        rect->anchorMax = {1, 1};
        rect->pivot = {0.5f, 1};
        rect->anchoredPosition = {0, -top};
        rect->sizeDelta.x = 0;
        top += height + spacing;
    }
}

}  // namespace lf
