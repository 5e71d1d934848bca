#pragma once

#include <cstdint>

#include "platform/core/Math.h"

namespace lf {

// The engine's seeded random numbers (xoshiro128**). One stream for the whole game, so a
// seed replays a run exactly.
class Random {
  public:
    static void InitState(std::uint64_t seed);
    static std::uint64_t seed() { return seed_; }

    // A value in [0, 1]; both ends can come out.
    static float value();
    // A float in [min, max], both ends included.
    static float Range(float min, float max);
    // An integer in [min, max): the top is excluded; returns min when max <= min.
    static int Range(int min, int max);
    // A point inside the sphere of radius 1.
    static Vec3 insideUnitSphere();
    static std::uint32_t NextBits();

  private:
    static inline std::uint32_t state_[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x85A308D3u};
    static inline std::uint64_t seed_ = 0;
};

}  // namespace lf
