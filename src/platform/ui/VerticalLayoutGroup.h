#pragma once

#include "platform/core/Component.h"

namespace lf {

// Stacks the active children of its object from the top down, each stretched across the
// width at its own height, so rows added at run time need no positions of their own. The
// canvas applies it when it lays itself out.
class VerticalLayoutGroup final : public Component {
  public:
    float paddingTop = 0;
    float spacing = 0;

    void Arrange() const;
};

}  // namespace lf
