#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

namespace lf {

// A bar that shows a value from 0 to 1 by how far its fill rectangle reaches across.
class Slider final : public Component {
  public:
    Event<float> onValueChanged;

    float value() const { return value_; }
    // Clamped to 0..1; listeners hear only real changes.
    void SetValue(float value);
    // Its right anchor follows the value; its left anchor stays at 0.
    void SetFillRect(RectTransform* fill);
    RectTransform* fillRect() const { return fillRect_.get(); }

  private:
    void UpdateFill();

    float value_ = 0;
    Ref<RectTransform> fillRect_;
};

}  // namespace lf
