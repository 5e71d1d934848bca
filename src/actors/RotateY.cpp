#include "actors/RotateY.h"

#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

using namespace lf;

namespace {
constexpr float kTurnSeconds = 2;
}  // namespace

void RotateY::Awake() {
    Tween::Rotate(transform(), {0, 360, 0}, kTurnSeconds, RotationPath::FastBeyond360)
        .SetEase(Ease::Linear)
        .SetLoops(-1, TweenLoop::Restart);
}
