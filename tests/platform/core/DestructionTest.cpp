/*
 * Checks when destroyed objects disappear, what references to them read afterwards and which hooks
 * run on the way. Destroy only marks its target, which goes at the end of a frame or after a delay
 * in game time, while DestroyImmediate empties references at once. Tests hold a Ref across the
 * destruction and test it as a bool, since a plain C++ reference cannot tell that its object has
 * gone.
 */
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "support/Harness.h"
#include "support/Probe.h"

namespace lf {
namespace {

using testing::Harness;
using testing::Probe;
using Journal = std::vector<std::string>;

class Marker : public Behaviour {};

TEST(References, ReadEmptyOnceTheTargetIsDestroyed) {
    Harness harness;
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", parent.transform());
    Ref<GameObject> parentRef(parent);
    Ref<GameObject> childRef(child);
    Ref<Marker> markerRef(child.AddComponent<Marker>());
    Ref<Transform> transformRef(child.transform());

    Destroy(parent);
    EXPECT_TRUE(parentRef) << "Destroy waits for the end of the frame";
    EXPECT_TRUE(parentRef->IsMarkedForDestroy());
    harness.Frames(1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(markerRef);
    // Destroying the parent takes the child, the child's component and its transform along, though
    // only the parent was named.
    EXPECT_FALSE(transformRef);
    EXPECT_EQ(parentRef.get(), nullptr);
    EXPECT_EQ(harness.engine().world().ObjectCount(), 0u);
}

TEST(References, ReadEmptyAtOnceAfterDestroyImmediateAndSlotsAreNotConfused) {
    Harness harness;
    Ref<GameObject> first(GameObject::Create("first"));
    DestroyImmediate(*first);
    EXPECT_FALSE(first);
    // A new object may reuse the slot; the old reference still reads empty.
    Ref<GameObject> second(GameObject::Create("second"));
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(second->name(), "second");
}

TEST(References, DestroyingAComponentLeavesItsObject) {
    Journal journal;
    Harness harness;
    GameObject& object = GameObject::Create("object");
    Ref<Probe> probe(object.AddComponent<Probe>(journal, "p"));
    // Destroys just the component; the object stays and no longer finds a Probe.
    Destroy(*probe);
    EXPECT_TRUE(probe);
    harness.Frames(1);
    EXPECT_FALSE(probe);
    EXPECT_EQ(object.GetComponent<Probe>(), nullptr);
    EXPECT_EQ(journal.back(), "p.OnDestroy");
}

TEST(Destruction, DelayedDestroyWaitsForGameTime) {
    Harness harness(1, 0.1);
    Ref<GameObject> object(GameObject::Create("object"));
    Destroy(*object, 1.0f);
    // Frames of 0.1 s bring game time to 0.9 s here, short of the 1 s delay; the tenth frame
    // reaches it.
    harness.Frames(9);
    EXPECT_TRUE(object);
    harness.Frames(1);
    EXPECT_FALSE(object);
}

TEST(Destruction, DelayedDestroyStandsStillWhileTimeIsStopped) {
    Harness harness(1, 0.1);
    Ref<GameObject> object(GameObject::Create("object"));
    Destroy(*object, 0.5f);
    Time::SetTimeScale(0);
    // At time scale 0 these 20 frames add no game time, so the full 0.5 s is still to run; five
    // frames of 0.1 s at scale 1 then use it up.
    harness.Frames(20);
    EXPECT_TRUE(object);
    Time::SetTimeScale(1);
    harness.Frames(5);
    EXPECT_FALSE(object);
}

class SelfDestroyer : public Behaviour {
  public:
    void Update() override {
        DestroyImmediate(gameObject());
        // The memory lives to the end of the frame, so finishing this hook is safe.
        ++updates;
    }
    int updates = 0;
};

TEST(Destruction, AnObjectMayDestroyItselfAtOnceFromItsOwnHook) {
    Journal journal;
    Harness harness;
    GameObject& object = GameObject::Create("object");
    object.AddComponent<SelfDestroyer>();
    GameObject::Create("other").AddComponent<Probe>(journal, "other");
    harness.Frames(3);
    // Only "other" is left, and its three Updates show that a removal in the middle of the Update
    // round does not make the round skip it.
    EXPECT_EQ(harness.engine().world().ObjectCount(), 1u);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "other.Update"), 3);
}

TEST(Destruction, OnlyObjectsThatWereAwakeGetOnDestroy) {
    Journal journal;
    Harness harness;
    GameObject& sleeping = GameObject::Create("sleeping");
    // Deactivated before the probe is added, so the probe never gets Awake and therefore neither
    // OnDisable nor OnDestroy.
    sleeping.SetActive(false);
    sleeping.AddComponent<Probe>(journal, "sleeping");
    DestroyImmediate(sleeping);
    EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace lf
