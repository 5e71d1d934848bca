/*
 * Maps linear progress to eased progress with closed formulas; `t` is not clamped.
 */
#include "platform/tween/Ease.h"

#include <cmath>

#include "platform/core/Math.h"

namespace lf {

namespace {
constexpr float kBackOvershoot = 1.70158f;
}  // namespace

float Evaluate(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutSine:
            return 0.5f * (1 - std::cos(kPi * t));
        // Passes the end and settles back: t = 0.5 gives about 1.088. InBack mirrors it, giving
        // about -0.088 there.
        case Ease::OutBack: {
            const float u = t - 1;
            return 1 + (kBackOvershoot + 1) * u * u * u + kBackOvershoot * u * u;
        }
        case Ease::InBack:
            return (kBackOvershoot + 1) * t * t * t - kBackOvershoot * t * t;
    }
    return t;
}

}  // namespace lf
