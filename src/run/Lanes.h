#pragma once

#include <array>

#include "platform/core/Math.h"

// The road's lanes, which the road tiles, the traffic, the player's vehicle and the camera share.
namespace lanes {

inline constexpr float kWidth = 4;
// The outermost lane centres are at -kOuter and +kOuter.
inline constexpr float kOuter = 8;
inline constexpr std::array<float, 5> kCentres = {-8, -4, 0, 4, 8};
inline constexpr float kRoadWidth = kCentres.size() * kWidth;

// The lane rules read a position as its x rounded to the nearest whole number (halves to the
// even one), which is a lane centre only when the position is already on one.
inline float RoundedX(float x) {
    return lf::RoundToEven(x);
}

// Whether a lane change may end at x: never beyond the outermost lanes.
inline bool WithinOuterLanes(float x) {
    return x >= -kOuter && x <= kOuter;
}

}  // namespace lanes
