/*
 * Checks that memory used again carries nothing over from its former owner, and that the pool
 * grows only when it runs out of free blocks. The object tests build from a template, destroy the
 * copy and end the frame, then build again and look for leftovers. The pool tests take and give
 * back raw blocks and watch PoolGrowths, comparing it with a starting value because the count runs
 * on through the process. The last tests start a destruction or a build from inside another one
 * and check that both finish.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/BlockPool.h"
#include "platform/core/Template.h"
#include "platform/core/World.h"
#include "support/Harness.h"

namespace lf {
namespace {

using testing::Harness;

// Fields a reused block would carry over if construction skipped them.
class Counter : public Behaviour {
  public:
    int count = 0;
    std::string label = "fresh";
    bool awoken = false;
    void Awake() override { awoken = true; }
};

// Added by hand to the first object and not part of the template, so finding one on a later copy
// would mean that components were carried over.
class Extra : public Component {};

const Template kCounted("Counted", [](GameObject& root) { root.AddComponent<Counter>(); });

// Destroys `object` and ends the frame, so its memory goes back.
void DestroyAndFree(Harness& harness, GameObject& object) {
    Destroy(object);
    harness.Frames(1);
}

TEST(RecycledMemory, AnObjectMadeAgainIsAsFreshAsTheFirst) {
    Harness harness;
    GameObject& first = Instantiate(kCounted);
    first.SetTag("Player");
    first.SetLayer(5);
    first.SetActive(false);
    first.AddComponent<Extra>();
    Counter& counter = *first.GetComponent<Counter>();
    counter.count = 7;
    counter.label = "used";
    DestroyAndFree(harness, first);

    // The later rounds reuse what an untouched copy gave back, not just what the altered first
    // object left.
    for (int round = 0; round < 3; ++round) {
        GameObject& again = Instantiate(kCounted);
        EXPECT_EQ(again.name(), "Counted(Clone)");
        EXPECT_EQ(again.tag(), "Untagged");
        EXPECT_EQ(again.layer(), 0);
        EXPECT_TRUE(again.activeInHierarchy());
        EXPECT_EQ(again.components().size(), 2u) << "its transform and its counter only";
        EXPECT_EQ(again.GetComponent<Extra>(), nullptr);
        const Counter* fresh = again.GetComponent<Counter>();
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(fresh->count, 0);
        EXPECT_EQ(fresh->label, "fresh");
        // The field starts out false, so true here means that Awake ran again for this copy.
        EXPECT_TRUE(fresh->awoken);
        DestroyAndFree(harness, again);
    }
}

TEST(RecycledMemory, AReferenceToTheDestroyedStaysEmptyWhenItsMemoryIsReused) {
    Harness harness;
    GameObject& old = Instantiate(kCounted);
    // Both references are taken while the object lives. They have to notice its end by more than
    // its address, which the next copy may occupy.
    Ref<GameObject> oldObject(old);
    Ref<Counter> oldCounter(old.GetComponent<Counter>());
    DestroyAndFree(harness, old);

    GameObject& reborn = Instantiate(kCounted);
    Ref<Counter> newCounter(reborn.GetComponent<Counter>());
    // In a release build the new object usually sits where the old one was.
    EXPECT_FALSE(oldObject);
    EXPECT_FALSE(oldCounter);
    EXPECT_FALSE(oldObject == Ref<GameObject>(reborn));
    EXPECT_TRUE(newCounter);
}

TEST(RecycledMemory, BlocksComeBackWithoutMixingSizes) {
    void* small = BlockPool::Take(40);
    void* large = BlockPool::Take(300);
    // The caller tells GiveBack the size, so each block here goes back with the same size it was
    // taken with.
    BlockPool::GiveBack(small, 40);
    BlockPool::GiveBack(large, 300);
    void* smallAgain = BlockPool::Take(40);
    void* largeAgain = BlockPool::Take(300);
    EXPECT_NE(smallAgain, largeAgain);
    // Both are fully usable at their own size.
    std::memset(smallAgain, 1, 40);
    std::memset(largeAgain, 2, 300);
    // Index 39 is the last byte of the small block. The large block was filled with 2 afterwards,
    // so a 1 here shows that the two do not overlap at that byte.
    EXPECT_EQ(static_cast<unsigned char*>(smallAgain)[39], 1);
    BlockPool::GiveBack(smallAgain, 40);
    BlockPool::GiveBack(largeAgain, 300);
    void* huge = BlockPool::Take(1 << 16);  // beyond the kept sizes
    std::memset(huge, 3, 1 << 16);
    BlockPool::GiveBack(huge, 1 << 16);
}

#if !defined(__SANITIZE_ADDRESS__)
// Takes blocks until the growth count moves once, with a cap of 100 so that the loop ends even if
// it never moves. The take that caused the growth is among those held, so peak is the largest
// number out at once. Taking that many again after giving them all back must find enough free
// blocks.
TEST(RecycledMemory, OnlyMoreBlocksOfASizeOutThanEverCountAsGrowth) {
    constexpr std::size_t kSize = 4000;  // a size nothing else in the tests takes
    std::vector<void*> out;
    const std::size_t start = PoolGrowths();
    while (PoolGrowths() == start && out.size() < 100) out.push_back(BlockPool::Take(kSize));
    ASSERT_EQ(PoolGrowths(), start + 1) << "the pool took a slab for more blocks";
    const std::size_t peak = out.size();
    for (void* block : out) BlockPool::GiveBack(block, kSize);
    out.clear();
    for (std::size_t i = 0; i < peak; ++i) out.push_back(BlockPool::Take(kSize));
    EXPECT_EQ(PoolGrowths(), start + 1) << "blocks given back serve as many again";
    for (void* block : out) BlockPool::GiveBack(block, kSize);
}

TEST(RecycledMemory, ReservedBlocksServeThatManyAtOnceWithoutGrowth) {
    constexpr std::size_t kSize = 5000;  // a size nothing else in the tests takes
    constexpr std::size_t kCount = 20;   // more than one slab of this size holds
    BlockPool::Reserve(kSize, kCount);
    // Read after the first Reserve, which may itself have grown the pool. The second Reserve and
    // the 20 takes below must then leave the count alone.
    const std::size_t start = PoolGrowths();
    BlockPool::Reserve(kSize, kCount);
    EXPECT_EQ(PoolGrowths(), start) << "enough are free already";
    std::vector<void*> out;
    for (std::size_t i = 0; i < kCount; ++i) out.push_back(BlockPool::Take(kSize));
    EXPECT_EQ(PoolGrowths(), start);
    // An earlier run in the same process may have left more of them free: take until it grows.
    while (PoolGrowths() == start && out.size() < 100 * kCount) {
        out.push_back(BlockPool::Take(kSize));
    }
    EXPECT_EQ(PoolGrowths(), start + 1) << "more than are free makes the pool grow";
    for (void* block : out) BlockPool::GiveBack(block, kSize);
}
#endif

// Destroys another object from its own OnDestroy, so destructions nest.
class DestroysOther : public Behaviour {
  public:
    Ref<GameObject> other;
    void OnDestroy() override {
        // The reference may be unset or its object already gone, so it is tested before it is
        // followed.
        if (other) DestroyImmediate(*other);
    }
};

TEST(RecycledMemory, DestructionsStartedByOnDestroyFinishAlongside) {
    Harness harness;
    GameObject& first = GameObject::Create("first");
    GameObject::Create("firstChild", first.transform());
    GameObject& second = GameObject::Create("second");
    Ref<GameObject> secondChild(GameObject::Create("secondChild", second.transform()));
    Ref<GameObject> firstLast(GameObject::Create("firstLast", first.transform()));
    first.AddComponent<DestroysOther>().other = second;

    // Destroying first runs its OnDestroy, which destroys second and secondChild before this call
    // returns. The outer destruction must then still finish its own children, so none of the five
    // objects is left.
    DestroyImmediate(first);
    EXPECT_FALSE(secondChild);
    EXPECT_FALSE(firstLast) << "the outer destruction still takes its own last child";
    EXPECT_EQ(harness.engine().world().ObjectCount(), 0u);
}

// Builds another copy from its Awake, so builds nest.
class BuildsAnother : public Behaviour {
  public:
    static inline int built = 0;
    void Awake() override {
        // Only the first Awake builds. The count goes up before Instantiate runs, so an Awake
        // inside the nested build would already see 1.
        if (built++ == 0) Instantiate(kCounted);
    }
};

TEST(RecycledMemory, BuildsStartedByAwakeWakeTheirObjects) {
    Harness harness;
    // The count is static and keeps its value between tests. Without this reset a repeated run in
    // the same process would build nothing.
    BuildsAnother::built = 0;
    const Template pair("Pair", [](GameObject& root) {
        root.AddComponent<BuildsAnother>();
        GameObject::Create("sibling", root.transform()).AddComponent<Counter>();
    });
    // The root's Awake builds a Counted copy while this build is still waking its own objects. The
    // sibling's counter must still get its turn after that.
    GameObject& made = Instantiate(pair);
    EXPECT_TRUE(made.GetComponentInChildren<Counter>()->awoken);
    int awake = 0;
    for (Counter* counter : harness.engine().world().FindObjectsOfType<Counter>()) {
        awake += counter->awoken ? 1 : 0;
    }
    // One is the sibling's counter, the other belongs to the copy built from Awake.
    EXPECT_EQ(awake, 2);
}

}  // namespace
}  // namespace lf
