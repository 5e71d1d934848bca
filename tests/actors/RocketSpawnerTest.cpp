/*
 * Tests the rocket spawner on its own, with hand-built widgets and nothing to hit. Presses go
 * through the fire button's Click, and the outcome is read from the spawner's public fields, its
 * widgets and the rockets in the world. Stock and cool-down are often written straight into the
 * fields, to reach a state without playing up to it. The timed tests then step the harness past
 * the warning, the cool-down or a rocket's lifetime.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "actors/RocketFire.h"
#include "actors/RocketSpawner.h"
#include "content/Rockets.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/Harness.h"

namespace {

// The spawner with its widgets and a fire point at the origin facing +z; nothing to hit.
struct SpawnerScene {
    // The scene is loaded in the body, not in an initialiser: spawner is declared after harness,
    // and its nullptr initialiser would otherwise wipe the pointer that Build stores.
    explicit SpawnerScene(double frameTime = 1.0 / 30.0) : harness(1, frameTime, true) {
        harness.LoadScene("Rockets", [this] { Build(); });
    }

    template <class T>
    T& Widget(const char* name, lf::Transform& canvas) {
        lf::GameObject& object = lf::GameObject::Create(name, canvas);
        object.AddComponent<lf::RectTransform>();
        return object.AddComponent<T>();
    }

    void Build() {
        lf::Transform& canvas = lf::GameObject::Create("Canvas").transform();
        canvas.gameObject().AddComponent<lf::Canvas>();
        // The spawner is created first and then wired up field by field, all within the load, so
        // the wiring is complete before the first frame.
        spawner = &lf::GameObject::Create("Spawner").AddComponent<RocketSpawner>();
        spawner->rocketPrefab = &content::RocketTemplate();
        spawner->firePoint = lf::GameObject::Create("FirePoint").transform();
        lf::Image& face = Widget<lf::Image>("Fire", canvas);
        spawner->fireButton = face.gameObject().AddComponent<lf::Button>();
        spawner->rocketCountText = Widget<lf::Text>("Count", canvas);
        spawner->cooldownFill = Widget<lf::Image>("Gauge", canvas);
        spawner->bullet = Widget<lf::Image>("Bullet", canvas);
        spawner->noammo = Widget<lf::Text>("NoAmmo", canvas);
        spawner->mainnoammo = Widget<lf::Text>("Warning", canvas);
        spawner->mainnoammo->gameObject().SetActive(false);
    }

    void Press() { spawner->fireButton->Click(); }
    std::size_t Rockets() const {
        return lf::World::Current().FindObjectsOfType<RocketFire>().size();
    }
    bool WarningShown() const { return spawner->mainnoammo->gameObject().activeSelf(); }
    float gauge() const { return spawner->cooldownFill->fillAmount(); }

    lf::testing::Harness harness;
    RocketSpawner* spawner = nullptr;
};

TEST(RocketSpawner, StartsReadyWithTheStockShownAndTheNoAmmoIndicator) {
    SpawnerScene scene;
    EXPECT_EQ(RocketSpawner::Instance(), scene.spawner);
    EXPECT_EQ(scene.spawner->rocketCountText->text, "x0");
    // A gauge of 1 means ready and 0 means just fired; an empty stock does not lower it.
    EXPECT_EQ(scene.gauge(), 1);
    EXPECT_FALSE(scene.spawner->bullet->gameObject().activeSelf());
    EXPECT_TRUE(scene.spawner->noammo->gameObject().activeSelf());
    scene.spawner->AddRocket(2);
    EXPECT_EQ(scene.spawner->rocketCountText->text, "x2");
    EXPECT_TRUE(scene.spawner->bullet->gameObject().activeSelf());
    EXPECT_FALSE(scene.spawner->noammo->gameObject().activeSelf());
}

struct PressCase {
    const char* what;
    int stock;
    bool coolingDown;
    const char* warning;  // nullptr: it fires
};

void PrintTo(const PressCase& c, std::ostream* out) {
    *out << c.what;
}

class FirePress : public ::testing::TestWithParam<PressCase> {};

TEST_P(FirePress, FiresOnlyWithStockWhenReadyAndOtherwiseWarns) {
    const PressCase& c = GetParam();
    SpawnerScene scene;
    scene.spawner->rocketCount = c.stock;
    scene.spawner->isOnCooldown = c.coolingDown;
    scene.Press();
    if (c.warning) {
        EXPECT_TRUE(scene.WarningShown());
        EXPECT_EQ(scene.spawner->mainnoammo->text, c.warning);
        EXPECT_EQ(scene.spawner->rocketCount, c.stock);
        EXPECT_EQ(scene.Rockets(), 0u);
        return;
    }
    // No frame has run since the press, so the stock, its text, the gauge and the rocket's
    // velocity all have to change within the click itself.
    EXPECT_FALSE(scene.WarningShown());
    EXPECT_EQ(scene.Rockets(), 1u);
    EXPECT_EQ(scene.spawner->rocketCount, c.stock - 1);
    EXPECT_EQ(scene.spawner->rocketCountText->text, "x" + std::to_string(c.stock - 1));
    EXPECT_TRUE(scene.spawner->isOnCooldown);
    EXPECT_EQ(scene.gauge(), 0);
    lf::Rigidbody& body =
        *lf::World::Current().FindObjectOfType<RocketFire>()->GetComponent<lf::Rigidbody>();
    EXPECT_EQ(body.velocity(), lf::Vec3(0, 0, 200));
}

// An empty stock outranks the cool-down: with both, the text is "No Ammo!". A stock of -1 counts
// as empty too.
INSTANTIATE_TEST_SUITE_P(
    StockAndCoolDown, FirePress,
    ::testing::Values(PressCase{"empty", 0, false, "No Ammo!"},
                      PressCase{"empty while cooling down", 0, true, "No Ammo!"},
                      PressCase{"stocked while cooling down", 2, true, "Cooling Down!"},
                      PressCase{"below zero", -1, false, "No Ammo!"},
                      PressCase{"stocked and ready", 2, false, nullptr}));

TEST(RocketSpawner, IgnoresPressesWhileAWarningPopsForOnePointFourSeconds) {
    SpawnerScene scene;
    scene.Press();
    // From here a press would fire, as there is stock and no cool-down, so only the running
    // warning can hold it back.
    scene.spawner->rocketCount = 1;
    scene.harness.Seconds(0.3);
    EXPECT_EQ(scene.spawner->mainnoammo->transform().localScale(), lf::Vec3(1));
    scene.Press();
    EXPECT_EQ(scene.Rockets(), 0u) << "not even a rocket";
    EXPECT_EQ(scene.spawner->mainnoammo->text, "No Ammo!");
    scene.harness.Seconds(1.0);
    // 0.3 + 1.0 = 1.3 s is just short of the 1.4 s the warning lasts; the next 0.3 s reach 1.6 s,
    // when it must be gone.
    EXPECT_TRUE(scene.WarningShown());
    EXPECT_TRUE(scene.spawner->isWarningAnimating);
    scene.harness.Seconds(0.3);
    EXPECT_FALSE(scene.WarningShown());
    EXPECT_FALSE(scene.spawner->isWarningAnimating);
    scene.Press();
    EXPECT_EQ(scene.Rockets(), 1u);
}

TEST(RocketSpawner, TheGaugeRefillsOverTheCoolDownAndEndsAtExactlyOne) {
    SpawnerScene scene(0.3);  // the cool-down's last frame overshoots it by 0.1 s
    scene.spawner->rocketCount = 2;
    scene.Press();
    scene.harness.Frames(2);
    // Two frames of 0.3 s are 0.6 s of a 2 s cool-down, hence 0.3. Six frames reach 1.8 s and the
    // seventh 2.1 s, where the gauge must stop at 1 and not at 1.05.
    EXPECT_NEAR(scene.gauge(), 0.3f, 1e-5);
    EXPECT_TRUE(scene.spawner->isOnCooldown);
    scene.harness.Frames(4);
    EXPECT_TRUE(scene.spawner->isOnCooldown);
    scene.harness.Frames(1);
    EXPECT_FALSE(scene.spawner->isOnCooldown);
    EXPECT_EQ(scene.gauge(), 1.0f);
}

TEST(RocketSpawner, ARocketThatMeetsNothingEndsByItself) {
    SpawnerScene scene;
    scene.spawner->rocketCount = 1;
    scene.Press();
    scene.harness.Seconds(1.9);
    ASSERT_EQ(scene.Rockets(), 1u);
    // 1.9 s at 200 units a second is about 380 units, so the rocket is still flying here; it must
    // be gone by 2.1 s.
    EXPECT_GT(lf::World::Current().FindObjectOfType<RocketFire>()->transform().position().z, 350);
    scene.harness.Seconds(0.2);
    EXPECT_EQ(scene.Rockets(), 0u);
}

}  // namespace
