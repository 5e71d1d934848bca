#include "platform/ui/Image.h"

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/ui/RectTransform.h"

namespace lf {

void Image::SetFillAmount(float amount) {
    fillAmount_ = Clamp01(amount);
}

void Image::SetNativeSize() {
    RectTransform* rect = GetComponent<RectTransform>();
    if (!rect || !sprite) return;
    // With anchors apart the size delta is relative; bring them together first.
    rect->anchorMax = rect->anchorMin;
    rect->sizeDelta = sprite->size;
}

}  // namespace lf
