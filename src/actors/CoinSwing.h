#pragma once

#include "platform/core/Behaviour.h"
#include "platform/tween/Tween.h"

// Swings its object back and forth about z while enabled.
class CoinSwing : public lf::Behaviour {
  public:
    // Degrees about z at the far end of the swing.
    float swingAngle = 8;
    // Seconds from rest to the far end.
    float swingDuration = 0.5f;

    void OnEnable() override { StartSwing(); }
    void OnDisable() override { StopSwing(); }

    void StartSwing();
    void StopSwing();

  private:
    lf::Tween swingTween;
};
