/*
 * Clamps the value and writes it to the fill's right anchor, so the anchors span that share of the
 * parent.
 */
#include "platform/ui/Slider.h"

#include "platform/core/Math.h"

namespace lf {

void Slider::SetValue(float value) {
    const float clamped = Clamp01(value);
    // Compared after clamping: setting 1.5 at 1 raises nothing.
    if (clamped == value_) return;
    value_ = clamped;
    UpdateFill();
    onValueChanged.Raise(value_);
}

void Slider::SetFillRect(RectTransform* fill) {
    fillRect_ = fill;
    UpdateFill();
}

void Slider::UpdateFill() {
    RectTransform* fill = fillRect_.get();
    if (!fill) return;
    fill->anchorMin.x = 0;
    fill->anchorMax.x = value_;
}

}  // namespace lf
