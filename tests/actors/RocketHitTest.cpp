/*
 * Fires rockets at content cars and obstacles, and has the vehicle run into a rocket pickup with
 * and without a spawner to credit. A rocket is launched by velocity alone and meets its target
 * through the simulation. The lf::Ref handles turn false once their object is destroyed, which is
 * how the tests see what survived.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

#include "actors/RocketFire.h"
#include "actors/RocketSpawner.h"
#include "content/Rockets.h"
#include "content/ui/Screens.h"
#include "platform/core/World.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/CrashScene.h"

namespace {

using crashtest::CrashScene;

lf::GameObject& Launch(lf::Vec3 at) {
    lf::GameObject& rocket = lf::Instantiate(content::RocketTemplate(), at, lf::IdentityRotation());
    rocket.GetComponent<lf::Rigidbody>()->SetVelocity({0, 0, 200});
    return rocket;
}

std::size_t Explosions() {
    std::size_t count = 0;
    for (const lf::ParticleSystem* system :
         lf::World::Current().FindObjectsOfType<lf::ParticleSystem>()) {
        // Matching the end of the name counts the copies of any explosion prefab and leaves other
        // particle systems out.
        if (system->gameObject().name().ends_with("Explosion(Clone)")) ++count;
    }
    return count;
}

struct HitCase {
    const char* target;
    bool playing;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// HitCase.
void PrintTo(const HitCase& c, std::ostream* out) {
    *out << c.target << (c.playing ? " during a run" : " after the run ended");
}

class RocketHit : public ::testing::TestWithParam<HitCase> {};

TEST_P(RocketHit, DestroysACarOrObstacleForFiveCoinsOnlyDuringARun) {
    const HitCase& c = GetParam();
    CrashScene scene;
    scene.run->StartGame();
    // The ended run goes through StartGame first, so the state tested is after a run and not
    // before one.
    if (!c.playing) scene.run->GameOver();
    const bool car = std::string_view(c.target) == "Car";
    lf::GameObject& target = car ? scene.Car({0, 1, 80}).gameObject()
                                 : lf::Instantiate(content::Templates().obstacles[0], {0, 0.5f, 80},
                                                   lf::IdentityRotation());
    const lf::Ref<lf::GameObject> hit(target);
    scene.harness.Frames(1);
    const lf::Ref<lf::GameObject> rocket(Launch({0, 1.1f, 20}));
    // At 200 units a second the 60 units to where the target was put take 0.3 s, so half a second
    // is enough for the hit.
    scene.harness.Seconds(0.5);

    EXPECT_EQ(static_cast<bool>(hit), !c.playing);
    EXPECT_EQ(static_cast<bool>(rocket), !c.playing) << "one that found nothing flies on";
    EXPECT_EQ(scene.wallet->Coins(), c.playing ? 5 : 0);
    EXPECT_EQ(scene.harness.log().Count("HIT"), c.playing ? 1u : 0u);
    EXPECT_EQ(Explosions(), c.playing ? 1u : 0u);
    scene.harness.Seconds(3);
    EXPECT_EQ(Explosions(), 0u) << "an explosion is gone 3 s later";
    // In the case without a hit, the rocket has to end by itself within this time.
    EXPECT_FALSE(rocket);
}

INSTANTIATE_TEST_SUITE_P(Targets, RocketHit,
                         ::testing::Values(HitCase{"Car", true}, HitCase{"Obstacle", true},
                                           HitCase{"Car", false}));

class RocketPickupItem : public ::testing::TestWithParam<bool> {};

TEST_P(RocketPickupItem, IsConsumedByTheVehicleWithOrWithoutASpawner) {
    const bool withSpawner = GetParam();
    CrashScene scene;
    RocketSpawner* spawner = nullptr;
    if (withSpawner) {
        lf::GameObject& hud = lf::GameObject::Create("Hud");
        hud.AddComponent<lf::Canvas>();
        spawner = &content::ui::CreateRocketControls(hud.transform(), *scene.player).spawner;
    }
    const lf::Ref<lf::GameObject> pickup(
        lf::Instantiate(content::Templates().rocketPickup, {0, 1.5f, 30}, lf::IdentityRotation()));
    scene.run->StartGame();
    scene.harness.Seconds(1.5);
    EXPECT_FALSE(pickup);
    EXPECT_EQ(scene.harness.log().Count("Rocket picked up"), 1u);
    // The pickup is consumed and logged either way; only with a spawner is there a stock to check.
    if (!spawner) return;
    EXPECT_EQ(spawner->rocketCount, 1);
    EXPECT_EQ(spawner->rocketCountText->text, "x1");
    EXPECT_TRUE(spawner->bullet->gameObject().activeSelf());
    EXPECT_FALSE(spawner->noammo->gameObject().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Spawner, RocketPickupItem, ::testing::Bool());

}  // namespace
