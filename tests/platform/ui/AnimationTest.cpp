/*
 * Checks the Animator's motions and its record of what was played, then the particle system's
 * emission, limits and drawing between frames. Both are components that move on as the harness
 * runs frames of fixed length, so each expected value follows from a count of frames. Settings are
 * plain fields or descriptions given before the motion or emission starts. Activating or
 * deactivating the object takes effect at once, without waiting for a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "support/Harness.h"

namespace lf {
namespace {

TEST(Animator, PlaysItsMotionsAndRemembersThem) {
    testing::Harness harness(1, 0.05);
    GameObject& score = GameObject::Create("score");
    score.transform().SetLocalScale(Vec3(2));
    Image& image = score.AddComponent<Image>();
    Animator& animator = score.AddComponent<Animator>();
    // The scale is a factor on the object's resting scale: 2 x 1.5 = 3 at the top, reached after 2
    // of the 4 frames.
    animator.AddState("NewScore", {.kind = MotionKind::Pop, .duration = 0.2f, .scale = 1.5f});
    animator.AddTrigger(
        "deactivate",
        {.kind = MotionKind::Fade, .duration = 0.1f, .fromAlpha = 1, .toAlpha = 0.25f});

    animator.Play("NewScore");
    harness.Frames(2);
    EXPECT_NEAR(score.transform().localScale().x, 3, 1e-4f) << "the top of the pop";
    harness.Frames(2);
    EXPECT_NEAR(score.transform().localScale().x, 2, 1e-4f) << "back at rest";
    EXPECT_FALSE(animator.IsMoving());

    animator.SetTrigger("deactivate");
    harness.Frames(3);
    EXPECT_FLOAT_EQ(image.color.w, 0.25f);

    // A trigger nobody added still goes into the record of fired triggers, and leaves one warning
    // in the log.
    animator.SetTrigger("activate");
    EXPECT_EQ(animator.playedStates(), std::vector<std::string>{"NewScore"});
    EXPECT_EQ(animator.firedTriggers(), (std::vector<std::string>{"deactivate", "activate"}));
    EXPECT_EQ(harness.log().Texts(LogLevel::Warning).size(), 1u) << "no trigger \"activate\"";
}

TEST(Animator, RemembersOnlyTheLatestOfALongRun) {
    testing::Harness harness(1, 0.05);
    Animator& animator = GameObject::Create("score").AddComponent<Animator>();
    animator.AddState("NewScore", {});
    // The record is capped at 64 names and drops the oldest, so a long run does not make it grow.
    // "Last" was never added as a state and is remembered all the same.
    for (int point = 0; point < 1000; ++point) animator.Play(point < 999 ? "NewScore" : "Last");
    EXPECT_EQ(animator.playedStates().size(), 64u);
    EXPECT_EQ(animator.playedStates().back(), "Last");
}

TEST(Animator, DeactivationSettlesAMotion) {
    testing::Harness harness(1, 0.05);
    GameObject& badge = GameObject::Create("badge");
    Animator& animator = badge.AddComponent<Animator>();
    animator.AddState("beat", {.kind = MotionKind::Pulse, .duration = 1, .scale = 1.2f});
    animator.Play("beat");
    harness.Frames(5);
    EXPECT_GT(badge.transform().localScale().x, 1.1f);
    // Stopped a quarter of the way through the pulse. The resting scale must be restored in this
    // very call, or the object would come back enlarged.
    badge.SetActive(false);
    EXPECT_FLOAT_EQ(badge.transform().localScale().x, 1);
    animator.Play("beat");
    EXPECT_FALSE(animator.IsMoving()) << "an inactive animator does not move";
}

TEST(ParticleSystem, EmitsAtItsRateWithinItsPool) {
    testing::Harness harness(1, 0.1);
    GameObject& exhaust = GameObject::Create("exhaust");
    exhaust.transform().SetEulerAngles({0, 90, 0});  // forward is +x
    auto& particles = exhaust.AddComponent<ParticleSystem>();
    particles.emissionRate = 20;
    particles.startLifetime = 0.5f;
    particles.startSpeed = 10;
    particles.coneAngle = 10;
    EXPECT_TRUE(particles.isPlaying());
    // Two particles are born in each frame of 0.1 s, 20 in all, and each lives for 0.5 s, so 10
    // are left.
    harness.Frames(10);
    EXPECT_EQ(particles.particleCount(), 10) << "half a second's worth";
    for (const Particle& p : particles.particles()) {
        // At the full 10 degrees off the axis the forward speed is still 10 x cos 10°, about 9.85.
        EXPECT_GT(p.velocity.x, 9.8f);
        if (p.age == 0) continue;  // born at the end of this step
        EXPECT_GT(p.position.x, 0);
        EXPECT_LT(p.color.w, 1) << "fading";
    }
    // Without an argument Stop ends only the emission. The particles in flight go on until their
    // lifetime is over.
    particles.Stop();
    EXPECT_FALSE(particles.isPlaying());
    harness.Frames(5);
    EXPECT_EQ(particles.particleCount(), 0) << "the last ones lived out their time";
}

// Between two game frames a particle is drawn back along its last step, a new one where it was
// born, and nothing is blended once the latest frame did not move them.
TEST(ParticleSystem, ParticlesAreDrawnBackAlongTheirLastStepBetweenFrames) {
    testing::Harness harness(1, 0.1);
    GameObject& spray = GameObject::Create("spray");
    auto& particles = spray.AddComponent<ParticleSystem>();
    particles.emissionRate = 10;  // one a frame, born at the end of each step
    particles.startSpeed = 10;
    particles.coneAngle = 0;
    harness.Frames(2);
    ASSERT_EQ(particles.particleCount(), 2);
    // The first particle was born at the end of frame 1 and moved 10 x 0.1 = 1 in frame 2. The
    // second argument of DrawnPosition runs from 0, the position before that step, to 1, the
    // latest one.
    const Particle& older = particles.particles()[0];
    ASSERT_NEAR(older.position.z, 1, 1e-4f);
    EXPECT_NEAR(particles.DrawnPosition(older, 0).z, 0, 1e-4f);
    EXPECT_NEAR(particles.DrawnPosition(older, 0.5f).z, 0.5f, 1e-4f);
    EXPECT_EQ(particles.DrawnPosition(older, 1), older.position);
    const Particle& newborn = particles.particles()[1];
    EXPECT_EQ(particles.DrawnPosition(newborn, 0), newborn.position);

    Time::SetTimeScale(0);  // a paused run: the frame passes, the particles stay
    harness.Frames(1);
    EXPECT_EQ(particles.DrawnPosition(older, 0), older.position);
}

TEST(ParticleSystem, BurstsStopOnTheirOwnAndNeverOverflow) {
    testing::Harness harness(1, 0.1);
    GameObject& explosion = GameObject::Create("explosion");
    // Inactive while it is being set up, so that the burst goes off on activation with the values
    // below and not with the defaults.
    explosion.SetActive(false);
    auto& particles = explosion.AddComponent<ParticleSystem>();
    particles.maxParticles = 30;
    particles.burst = 50;
    particles.looping = false;
    particles.duration = 0.3f;
    particles.emissionRate = 100;
    particles.startLifetime = 10;
    explosion.SetActive(true);
    EXPECT_EQ(particles.particleCount(), 30);
    // 0.4 s passes the duration of 0.3 s. The lifetime of 10 s frees no places meanwhile, so the
    // emission of 100 a second finds the pool full.
    harness.Frames(4);
    EXPECT_EQ(particles.particleCount(), 30);
    EXPECT_FALSE(particles.isPlaying()) << "emission ends after its duration";
    // With true the living particles are removed at once as well.
    particles.Stop(true);
    EXPECT_EQ(particles.particleCount(), 0);
}

}  // namespace
}  // namespace lf
