#pragma once

#include "platform/core/Behaviour.h"
#include "platform/tween/Tween.h"

// Turns its object about the vertical axis, one full turn every 2 seconds, while enabled.
class RotateY : public lf::Behaviour {
  public:
    void OnEnable() override;
    void OnDisable() override;

  private:
    lf::Tween turnTween;
};
