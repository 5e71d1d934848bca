/*
 * Seeded random numbers drawn from one static 128-bit state. InitState spreads a 64-bit seed over
 * the four state words, and NextBits steps them; floats, integers and points are all derived from
 * its output. Since the draws share one stream, an added or dropped draw shifts the values that
 * follow it.
 */
#include "platform/core/Random.h"

namespace lf {

namespace {
std::uint32_t RotateLeft(std::uint32_t x, int k) {
    // k must lie in 1..31, since a shift by 32 is undefined.
    return (x << k) | (x >> (32 - k));
}

std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::InitState(std::uint64_t seed) {
    seed_ = seed;
    std::uint64_t mix = seed;
    const std::uint64_t a = SplitMix(mix);
    const std::uint64_t b = SplitMix(mix);
    state_[0] = static_cast<std::uint32_t>(a);
    state_[1] = static_cast<std::uint32_t>(a >> 32);
    state_[2] = static_cast<std::uint32_t>(b);
    state_[3] = static_cast<std::uint32_t>(b >> 32);
    // An all-zero state would stay zero for good, as the steps are just xors, shifts and
    // rotations.
    if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0) state_[0] = 1;
}

std::uint32_t Random::NextBits() {
    const std::uint32_t result = RotateLeft(state_[1] * 5, 7) * 9;
    const std::uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 11);
    return result;
}

float Random::value() {
    // 24 bits over 2^24 - 1 steps make 0 and 1 reachable and exact in a float.
    constexpr std::uint32_t kSteps = (1u << 24) - 1;
    return static_cast<float>(NextBits() >> 8) / static_cast<float>(kSteps);
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widening first keeps the difference from overflowing, even from INT_MIN to INT_MAX. For a
    // span of 6 the limit below is 4294967292, so the top four draws are thrown away.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps every integer equally likely.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t draw;
    do {
        draw = NextBits();
    } while (draw >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) +
                            static_cast<std::int64_t>(draw % span));
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        // Braces evaluate left to right, so x, y and z take their draws in a fixed order. About
        // 52% of the points in the cube pass the test.
        const Vec3 point{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(point, point) <= 1.0f) return point;
    }
}

}  // namespace lf
