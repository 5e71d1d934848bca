/*
 * Runs the pulse as an endless yoyo tween whose two legs each take half of pulseDuration, and puts
 * back the scale read in Awake when it stops.
 */
#include "ui/HeartbeatEffect.h"

#include "platform/core/Transform.h"

using namespace lf;

void HeartbeatEffect::Awake() {
    originalScale = transform().localScale();
}

void HeartbeatEffect::StartPulse() {
    StopPulse();
    pulseTween = Tween::Scale(transform(), originalScale * pulseScale, pulseDuration * 0.5f)
                     .SetEase(Ease::InOutSine)
                     .SetLoops(-1, TweenLoop::Yoyo);
}

void HeartbeatEffect::StopPulse() {
    if (!pulseTween.IsActive()) return;
    pulseTween.Kill();
    transform().SetLocalScale(originalScale);
}
