/*
 * Checks that a burst from a world's second particle system comes out the same whatever world ran
 * before it. Each run builds a new harness, flattens the particle positions to floats and hands
 * them back for an exact comparison.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "support/Harness.h"

namespace lf {
namespace {

// Where a burst of the world's second particle system has gone after a while.
std::vector<float> SecondBurst() {
    testing::Harness harness;
    GameObject::Create("first").AddComponent<ParticleSystem>();
    ParticleSystem& second = GameObject::Create("second").AddComponent<ParticleSystem>();
    second.burst = 8;
    second.Play();
    second.Simulate(0.5f);
    std::vector<float> where;
    for (const Particle& particle : second.particles()) {
        where.insert(where.end(), {particle.position.x, particle.position.y, particle.position.z});
    }
    return where;
}

TEST(ParticleSystem, AWorldsEffectsDoNotHangOnTheWorldsBeforeIt) {
    const std::vector<float> first = SecondBurst();
    // Two empty lists would also be equal, so the burst must have left particles.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(SecondBurst(), first);
}

}  // namespace
}  // namespace lf
