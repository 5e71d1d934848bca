#pragma once

#include "platform/core/Behaviour.h"

namespace lf {

// Stacks the active children of its object from the top down, each stretched across the
// width at its own height, so rows added at run time need no positions of their own. Applied
// after every frame's updates, and whenever its canvas lays itself out.
class ColumnLayout final : public Behaviour {
  public:
    float paddingTop = 0;
    float spacing = 0;

    void Arrange() const;
    void LateUpdate() override { Arrange(); }
};

}  // namespace lf
