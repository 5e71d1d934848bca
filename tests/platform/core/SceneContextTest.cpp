/*
 * Checks that SceneContext holds one record per type and that the records last as long as their
 * engine. A harness in a block stands for one engine's life: closing the block ends it, and the
 * tests then look at what is left or start another. Order matters at the end, because objects
 * still write to records from OnDestroy, so the records have to go after the last object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/CreationRules.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneContext.h"
#include "platform/core/Scenes.h"
#include "support/Harness.h"

namespace lf {
namespace {

// Holds both a value and an event, so leftover data and leftover listeners would each show up in a
// new engine.
struct Tally {
    int count = 0;
    Event<int> changed;
};

// Hands what it was told to the test when the context ends.
struct Farewells {
    std::vector<std::string> said;
    std::vector<std::string>* copyTo = nullptr;
    ~Farewells() {
        // The list dies with the record, so it is copied out here. Records given no target skip
        // this.
        if (copyTo) *copyTo = said;
    }
};

TEST(SceneContext, GivesOneRecordPerTypeMadeOnFirstUse) {
    testing::Harness harness;
    SceneContext& context = SceneContext::Current();
    Tally& tally = context.Get<Tally>();
    EXPECT_EQ(tally.count, 0);
    tally.count = 3;
    EXPECT_EQ(&context.Get<Tally>(), &tally);
    EXPECT_EQ(context.Get<Farewells>().said.size(), 0u) << "another type, another record";
    EXPECT_EQ(context.Get<Tally>().count, 3);
}

TEST(SceneContext, ANewEngineStartsWithFreshRecords) {
    int heard = 0;
    {
        testing::Harness first;
        SceneContext::Current().Get<Tally>().count = 7;
        SceneContext::Current().Get<Tally>().changed.Add([&heard](int) { ++heard; });
    }
    EXPECT_FALSE(SceneContext::Exists());
    testing::Harness second;
    Tally& tally = SceneContext::Current().Get<Tally>();
    EXPECT_EQ(tally.count, 0);
    EXPECT_FALSE(tally.changed.HasListeners());
    // Raised on the new record: the listener added under the first engine must not hear it, so
    // heard stays 0.
    tally.changed.Raise(1);
    EXPECT_EQ(heard, 0);
}

// Says goodbye in the context when its object goes, as a manager leaving its slot would.
class Leaver : public Behaviour {
  public:
    void OnDestroy() override {
        SceneContext::Current().Get<Farewells>().said.push_back(gameObject().name());
    }
};

TEST(SceneContext, OutlivesEveryObjectOfItsWorld) {
    // Declared outside the block because the record writes to it while the harness is being
    // destroyed.
    std::vector<std::string> said;
    {
        testing::Harness harness;
        bool first = true;
        harness.LoadScene("Leavers", [&first] {
            // The builder runs again on the reload, so the flag keeps it from making a second
            // "kept".
            if (first) {
                GameObject& kept = GameObject::Create("kept");
                kept.AddComponent<Leaver>();
                KeepAcrossScenes(kept);
                first = false;
            }
            GameObject::Create("scene").AddComponent<Leaver>();
        });
        Scenes::LoadScene("Leavers");
        harness.Frames(1);
        EXPECT_EQ(SceneContext::Current().Get<Farewells>().said, std::vector<std::string>{"scene"})
            << "a reload ends the scene's objects, not the context";
        SceneContext::Current().Get<Farewells>().copyTo = &said;
    }
    // The first "scene" comes from the reload. The other two names are added as the harness ends:
    // the second build's object, then the persistent one.
    EXPECT_EQ(said, (std::vector<std::string>{"scene", "scene", "kept"}))
        << "the records go after the world's last object";
}

class Single : public Behaviour {
  public:
    void Awake() override { KeepFirstInstance(SceneInstance<Single>(), *this); }
};

TEST(SceneContext, AnInstanceSlotReadsEmptyOutsideAWorldAndInTheNextOne) {
    EXPECT_EQ(FindSceneInstance<Single>(), nullptr);
    {
        testing::Harness harness;
        Single& single = GameObject::Create("single").AddComponent<Single>();
        EXPECT_EQ(FindSceneInstance<Single>(), &single);
    }
    EXPECT_EQ(FindSceneInstance<Single>(), nullptr);
    testing::Harness next;
    EXPECT_EQ(FindSceneInstance<Single>(), nullptr);
}

}  // namespace
}  // namespace lf
