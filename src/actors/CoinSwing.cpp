/*
 * Runs an endless yoyo tween from zero to swingAngle; starting and stopping both zero the local
 * angles, so every swing begins from rest.
 */
#include "actors/CoinSwing.h"

#include "platform/core/Transform.h"

using namespace lf;

void CoinSwing::StartSwing() {
    transform().SetLocalEulerAngles({0, 0, 0});
    swingTween = Tween::Rotate(transform(), {0, 0, swingAngle}, swingDuration, RotationPath::Fast)
                     .SetEase(Ease::InOutSine)
                     .SetLoops(-1, TweenLoop::Yoyo);
}

void CoinSwing::StopSwing() {
    if (swingTween.IsActive()) swingTween.Kill();
    transform().SetLocalEulerAngles({0, 0, 0});
}
