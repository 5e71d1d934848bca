#include "actors/RotateY.h"

#include "platform/core/Transform.h"

using namespace lf;

namespace {
constexpr float kTurnSeconds = 2;
}  // namespace

void RotateY::OnEnable() {
    turnTween = Tween::Rotate(transform(), {0, 360, 0}, kTurnSeconds, RotationPath::FastBeyond360)
                    .SetEase(Ease::Linear)
                    .SetLoops(-1, TweenLoop::Restart);
}

// A parked pickup spends nothing on a turn nobody sees, and its next placing turns from rest.
void RotateY::OnDisable() {
    if (turnTween.IsActive()) turnTween.Kill();
    transform().SetLocalRotation(IdentityRotation());
}
