#pragma once

namespace lf {

// How a tween moves from its start (0) to its end (1). The back eases overshoot a little.
enum class Ease { Linear, InQuad, OutQuad, InOutSine, OutBack, InBack };

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased progress for a linear progress t in 0..1.
float Evaluate(Ease ease, float t);

}  // namespace lf
