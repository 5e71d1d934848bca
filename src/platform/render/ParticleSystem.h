#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/BlockPool.h"
#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"

namespace lf {

struct Particle {
    Vec3 position{0, 0, 0};
    Vec3 velocity{0, 0, 0};
    Color color = kWhite;
    float size = 1;
    float age = 0;
    float lifetime = 1;
};

// Sparks, smoke and speed lines, simulated on the CPU every frame (headless too) in a pool
// that never grows past `maxParticles`. Particles leave the object along its forward axis
// within a cone, in world space, and fade out over their life when asked.
class ParticleSystem final : public Behaviour {
  public:
    bool playOnAwake = true;  // and again each time it is enabled
    bool looping = true;
    float duration = 1;       // seconds that a system that does not loop emits for
    float emissionRate = 10;  // particles per second while playing
    int burst = 0;            // particles emitted at once by Play
    float startLifetime = 1;
    float startSpeed = 5;
    float startSize = 0.2f;
    Color startColor = kWhite;
    float coneAngle = 25;       // degrees from the forward axis
    float gravityModifier = 0;  // times (0, -9.81, 0)
    bool fadeOut = true;
    int maxParticles = 256;  // read at Awake

    void Play();
    // Ends emission; living particles play out unless cleared.
    void Stop(bool clear = false);
    void Clear() { count_ = 0; }
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(count_); }
    std::span<const Particle> particles() const { return {pool_.data(), count_}; }
    // Advances the simulation; Update calls it with the frame time.
    void Simulate(float seconds);
    // Where a particle is drawn `fraction` of the way from the game frame before the latest to
    // the latest: back along its last step, for one that moved in the latest frame.
    Vec3 DrawnPosition(const Particle& particle, float fraction) const;

    void Awake() override;
    void Update() override { Simulate(Time::deltaTime()); }
    void OnEnable() override;
    void OnDisable() override;

    // Systems on active objects, for the renderer to draw.
    static const std::vector<ParticleSystem*>& enabledSystems() { return enabled_; }

  private:
    float NextRandom();  // 0..1
    Vec3 RandomDirection();

    std::vector<Particle, BlockAllocator<Particle>> pool_;
    std::size_t count_ = 0;
    bool playing_ = false;
    float playTime_ = 0;
    float emissionDebt_ = 0;
    float lastStep_ = 0;
    std::uint64_t stepFrame_ = 0;  // the frame of the last step
    std::uint32_t random_ = 0;

    static inline std::vector<ParticleSystem*> enabled_;
};

}  // namespace lf
