#pragma once

#include "platform/core/Behaviour.h"

// Turns its object about the vertical axis, one full turn every 2 seconds, for ever.
class RotateY : public lf::Behaviour {
  public:
    void Awake() override;
};
