#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneContext.h"
#include "platform/core/Transform.h"

namespace lf {

void ParticleSystem::OnEnable() {
    enabled_.push_back(this);
    // Deactivation stops a system; one that plays on awake plays again each time it returns.
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop(true);
    std::erase(enabled_, this);
}

namespace {
constexpr Vec3 kGravity{0, -9.81f, 0};
// Each system draws its own numbers, so effects never disturb the game's random sequence; the
// seeds follow one another from the world's start, so a world's effects never hang on what
// ran before it.
struct ParticleSeeds {
    std::uint32_t last = 0x9e3779b9u;
};
}  // namespace

void ParticleSystem::Awake() {
    pool_.resize(static_cast<std::size_t>(std::max(maxParticles, 0)));
    std::uint32_t& lastSeed = SceneContext::Current().Get<ParticleSeeds>().last;
    lastSeed = lastSeed * 1664525u + 1013904223u;
    random_ = lastSeed | 1u;
}

void ParticleSystem::Play() {
    playing_ = true;
    playTime_ = 0;
    emissionDebt_ = 0;
    Emit(burst);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) Clear();
}

float ParticleSystem::NextRandom() {
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    // The upper 24 bits fit a float exactly, so the result can be 0 but never reaches 1.
    return static_cast<float>(random_ >> 8) / static_cast<float>(1u << 24);
}

Vec3 ParticleSystem::RandomDirection() {
    // Uniform over the cone's cap around +z, then turned with the object.
    const float cosLimit = std::cos(coneAngle * kDeg2Rad);
    // Equal steps in z cover equal areas of a sphere, so drawing z evenly avoids crowding at the
    // axis. For 25 degrees z runs from about 0.906 to 1.
    const float z = Lerp(1.0f, cosLimit, NextRandom());
    const float around = 2 * kPi * NextRandom();
    const float radial = std::sqrt(std::max(0.0f, 1 - z * z));
    const Vec3 local{radial * std::cos(around), radial * std::sin(around), z};
    return transform().rotation() * local;
}

void ParticleSystem::Emit(int count) {
    const Vec3 origin = transform().position();
    // A full pool drops the rest: with 250 of 256 slots taken, a burst of 10 adds 6.
    for (int i = 0; i < count && count_ < pool_.size(); ++i) {
        Particle& particle = pool_[count_++];
        particle.position = origin;
        particle.velocity = RandomDirection() * startSpeed;
        particle.color = startColor;
        particle.size = startSize;
        particle.age = 0;
        particle.lifetime = startLifetime;
    }
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds <= 0) return;
    lastStep_ = seconds;
    stepFrame_ = Time::frameCount();
    const Vec3 pull = kGravity * gravityModifier * seconds;
    for (std::size_t i = 0; i < count_;) {
        Particle& particle = pool_[i];
        particle.age += seconds;
        if (particle.age >= particle.lifetime) {
            particle = pool_[--count_];  // the last one takes its place
            continue;
        }
        particle.velocity += pull;
        particle.position += particle.velocity * seconds;
        if (fadeOut) particle.color.w = startColor.w * (1 - particle.age / particle.lifetime);
        ++i;
    }
    if (!playing_) return;
    playTime_ += seconds;
    emissionDebt_ += emissionRate * seconds;
    const int due = static_cast<int>(emissionDebt_);
    emissionDebt_ -= static_cast<float>(due);
    Emit(due);
    if (!looping && playTime_ >= duration) playing_ = false;
}

Vec3 ParticleSystem::DrawnPosition(const Particle& particle, float fraction) const {
    if (fraction >= 1 || stepFrame_ != Time::frameCount()) return particle.position;
    // The newest moved only for their age; those emitted after the step not at all.
    const float moved = std::min(particle.age, lastStep_);
    return particle.position - particle.velocity * (moved * (1 - fraction));
}

}  // namespace lf
