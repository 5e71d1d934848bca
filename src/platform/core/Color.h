#pragma once

#include "platform/core/Math.h"

namespace lf {

// Red, green, blue and alpha (x, y, z, w), each 0..1.
using Color = Vec4;

inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kClear{0, 0, 0, 0};

}  // namespace lf
