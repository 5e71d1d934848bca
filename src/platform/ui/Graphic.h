#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace lf {

// Something a canvas draws in its object's layout rectangle: an image or a text. One per
// object. Pointers stop at the topmost graphic that is a raycast target.
class Graphic : public Component {
  public:
    Color color = kWhite;
    bool raycastTarget = true;

    // The colour a button's state lays over `color`, so a tint never overwrites it.
    Color tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }
    Color drawColor() const { return color * tint_; }

  protected:
    Graphic() = default;

  private:
    Color tint_ = kWhite;
};

}  // namespace lf
