#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

// Makes its interface element pulse about its own resting scale while enabled.
class HeartbeatEffect : public lf::Behaviour {
  public:
    // The factor on the resting scale at the top of a pulse.
    float pulseScale = 1.1f;
    // Seconds of one whole pulse, out and back.
    float pulseDuration = 1.0f;
    // The element's scale at rest, read when the object is created.
    lf::Vec3 originalScale{1, 1, 1};
    // The running pulse loop.
    lf::Tween pulseTween;

    void Awake() override;
    void OnEnable() override { StartPulse(); }
    void OnDisable() override { StopPulse(); }

    void StartPulse();
    // Only a running pulse is stopped and its scale put back; otherwise the scale is left be.
    void StopPulse();
};
