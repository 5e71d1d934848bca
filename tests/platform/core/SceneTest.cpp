/*
 * Checks how copies are built from templates, how a scene load replaces a world's objects, and how
 * three rules settle which instance of a class holds a shared slot. A scene is a builder function
 * that runs on every load: once inside harness.LoadScene, then again in the frame after
 * Scenes::LoadScene. Builders therefore count or collect what they make, so that a test can tell
 * the first build from the reload. Ref variables follow single objects through the load and read
 * empty once their object is gone.
 */
#include <gtest/gtest.h>

#include "platform/core/CreationRules.h"
#include "platform/core/Scenes.h"
#include "platform/core/Template.h"
#include "platform/core/World.h"
#include "support/Harness.h"

namespace lf {
namespace {

using testing::Harness;

// Awake copies the speed it finds, which shows whether the builder had set it by then. A
// speedAtAwake of -1 means that Awake has not run.
class Tuned : public Behaviour {
  public:
    void Awake() override { speedAtAwake = speed; }
    float speed = 0;
    float speedAtAwake = -1;
};

TEST(Templates, ACopyIsNamedAfterItsTemplateAndWakesOnceFullyBuilt) {
    Harness harness;
    const Template car("Car", [](GameObject& root) {
        root.SetTag("Car");
        Tuned& tuned = root.AddComponent<Tuned>();
        tuned.speed = 12;  // set after AddComponent, as a scene does, and seen by Awake
        GameObject::Create("Blinker", root.transform()).transform().SetLocalPosition({1, 0, 0});
    });
    GameObject& parent = GameObject::Create("parent");
    parent.transform().SetPosition({0, 0, 100});
    GameObject& copy =
        Instantiate(car, Vec3{4, 1, 10}, EulerRotation({0, 180, 0}), &parent.transform());
    EXPECT_EQ(copy.name(), "Car(Clone)");
    EXPECT_TRUE(copy.CompareTag("Car"));
    EXPECT_EQ(copy.transform().parent(), &parent.transform());
    // The pose given to Instantiate is in world space: z stays 10 although the parent stands at
    // 100.
    EXPECT_NEAR(copy.transform().position().z, 10, 1e-4);
    // The half turn about y takes the child's local offset from +1 to -1 along x, so it lands at 4
    // - 1 = 3.
    EXPECT_NEAR(copy.transform().GetChild(0)->position().x, 3, 1e-4) << "the child turned along";
    EXPECT_EQ(copy.GetComponent<Tuned>()->speedAtAwake, 12);
}

TEST(Templates, WithoutAPoseACopyKeepsItsTemplatePoseUnderItsParent) {
    Harness harness;
    const Template lamp("Lamp", [](GameObject& root) {
        root.transform().SetLocalPosition({0, 2, 0});
    });
    GameObject& tile = GameObject::Create("tile");
    tile.transform().SetPosition({0, 0, 50});
    GameObject& copy = Instantiate(lamp, &tile.transform());
    EXPECT_EQ(copy.transform().localPosition(), (Vec3{0, 2, 0}));
    // The template's pose counts as local here, so the tile's 50 along z is added to it.
    EXPECT_EQ(copy.transform().position(), (Vec3{0, 2, 50}));
}

TEST(Scenes, ALoadAppliesAtTheNextFrameKeepingPersistentObjectsAndTheirChildren) {
    Harness harness;
    int builds = 0;
    Ref<GameObject> keptChildOfTransient;
    harness.LoadScene("Main", [&] {
        ++builds;
        GameObject::Create("Transient");
        // The persistent objects are made in the first build only. Otherwise the reload would add
        // a second set beside the ones that stayed.
        if (builds == 1) {
            GameObject& keeper = GameObject::Create("Keeper");
            GameObject::Create("Luggage", keeper.transform());
            KeepAcrossScenes(keeper);
            GameObject& holder = GameObject::Create("Holder");
            GameObject& kept = GameObject::Create("Kept", holder.transform());
            kept.transform().SetLocalPosition({5, 0, 0});
            KeepAcrossScenes(kept);
            keptChildOfTransient = Ref<GameObject>(kept);
        }
    });
    Ref<GameObject> keeper;
    Ref<GameObject> firstTransient;
    for (Transform* root : harness.engine().world().RootTransforms()) {
        if (root->gameObject().name() == "Keeper") keeper = Ref<GameObject>(root->gameObject());
        if (root->gameObject().name() == "Transient")
            firstTransient = Ref<GameObject>(root->gameObject());
    }
    ASSERT_TRUE(keeper);
    ASSERT_TRUE(firstTransient);

    Scenes::LoadScene("Main");
    EXPECT_TRUE(firstTransient) << "nothing changes before the next frame";
    harness.Frames(1);
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(firstTransient);
    EXPECT_TRUE(keeper);
    EXPECT_EQ(keeper->transform().childCount(), 1);
    ASSERT_TRUE(keptChildOfTransient);
    // Its parent, Holder, was not kept, so Kept ends up as a root. Holder stood at the origin,
    // which makes the local 5 along x the world position too.
    EXPECT_EQ(keptChildOfTransient->transform().parent(), nullptr);
    EXPECT_EQ(keptChildOfTransient->transform().position(), (Vec3{5, 0, 0}));
    EXPECT_EQ(Scenes::ActiveSceneName(), "Main");
    int transients = 0;
    for (Transform* root : harness.engine().world().RootTransforms()) {
        if (root->gameObject().name() == "Transient") ++transients;
    }
    // The old one went with the load and the new build made one, so finding two would mean that
    // the scene was not cleared.
    EXPECT_EQ(transients, 1);
}

TEST(Scenes, AnUnknownSceneIsRefusedWithAnError) {
    Harness harness;
    Scenes::LoadScene("Nowhere");
    EXPECT_FALSE(Scenes::HasPendingLoad());
    EXPECT_TRUE(harness.log().Contains(LogLevel::Error, "There is no scene named \"Nowhere\""));
}

// The slot is static and so outlasts the test's world. Being a Ref, it reads empty once its object
// is destroyed, which lets a later first instance claim it.
class FirstKept : public Behaviour {
  public:
    static inline Ref<FirstKept> Instance;
    void Awake() override { KeepFirstInstance(Instance, *this); }
};

class Bystander : public Behaviour {
  public:
    void Awake() override { woke = true; }
    bool woke = false;
};

class NewestWins : public Behaviour {
  public:
    static inline Ref<NewestWins> Instance;
    void Awake() override { ReplaceOlderInstance(Instance, *this, SceneLoads::Survive); }
};

class LastTaken : public Behaviour {
  public:
    static inline Ref<LastTaken> Instance;
    void Awake() override { TakeInstance(Instance, *this); }
};

TEST(CreationRules, TheFirstInstanceSurvivesReloadsAndANewcomerDestroysItselfAtOnce) {
    Harness harness;
    std::vector<Ref<Bystander>> bystanders;
    harness.LoadScene("Main", [&] {
        GameObject& object = GameObject::Create("Service");
        object.AddComponent<FirstKept>();
        // Each build adds one entry, so index 0 belongs to the first load and index 1 to the
        // reload's newcomer.
        bystanders.emplace_back(object.AddComponent<Bystander>());
    });
    Ref<FirstKept> first = FirstKept::Instance;
    ASSERT_TRUE(first);
    Scenes::LoadScene("Main");
    harness.Frames(1);
    EXPECT_EQ(FirstKept::Instance, first);
    ASSERT_EQ(bystanders.size(), 2u);
    EXPECT_TRUE(bystanders[0]);
    EXPECT_FALSE(bystanders[1]) << "the newcomer's object went before its other parts woke";
    DestroyImmediate(first->gameObject());
    EXPECT_FALSE(FirstKept::Instance);
}

TEST(CreationRules, TheNewestInstanceReplacesAndDestroysTheOlder) {
    Harness harness;
    harness.LoadScene("Main", [] { GameObject::Create("Controller").AddComponent<NewestWins>(); });
    // Held as a Ref, so it can be asked after the reload whether the older instance is gone.
    Ref<NewestWins> older = NewestWins::Instance;
    ASSERT_TRUE(older);
    Scenes::LoadScene("Main");
    harness.Frames(1);
    EXPECT_FALSE(older);
    EXPECT_TRUE(NewestWins::Instance);
    EXPECT_NE(NewestWins::Instance, older);
}

TEST(CreationRules, TheLastCreatedTakesThePlace) {
    Harness harness;
    LastTaken& a = GameObject::Create("a").AddComponent<LastTaken>();
    LastTaken& b = GameObject::Create("b").AddComponent<LastTaken>();
    // Outside a scene build, AddComponent wakes the component before it returns. The second Awake
    // therefore ran last and took the slot, while the first component lives on without it.
    EXPECT_EQ(LastTaken::Instance.get(), &b);
    EXPECT_TRUE(a.IsAlive());
}

}  // namespace
}  // namespace lf
