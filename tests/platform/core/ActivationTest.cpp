/*
 * Pins down what switching objects and behaviours on and off does to their callbacks, their
 * sequences and the count of pending starts. Probes write each callback into a journal, Harness
 * runs a set number of frames, and the tests compare the journal with the exact order expected.
 * Sequences are followed by counters instead. Where there is a journal it is declared before the
 * harness, so it outlives whatever the harness tears down.
 */
#include <gtest/gtest.h>

#include "platform/core/Template.h"
#include "platform/core/World.h"
#include "support/Harness.h"
#include "support/Probe.h"

namespace lf {
namespace {

using testing::Harness;
using testing::Probe;
using Journal = std::vector<std::string>;

// Shows from outside whether a sequence's frame exists: as a local of the coroutine it adds one
// when the body begins and takes one off when the frame is destroyed, even if that happens at a
// wait.
struct Counted {
    int& alive;
    explicit Counted(int& a) : alive(a) { ++alive; }
    ~Counted() { --alive; }
};

class Ticker : public Behaviour {
  public:
    explicit Ticker(int& frames, int& alive) : frames_(frames), alive_(alive) {}
    void OnEnable() override { ++enables; }
    void Start() override { StartCoroutine(Tick()); }
    Sequence Tick() {
        Counted guard(alive_);
        for (;;) {
            // Counted before the wait, so the frame in which Start runs counts too: three frames
            // give 3.
            ++frames_;
            co_await NextFrame();
        }
    }
    int& frames_;
    int& alive_;
    int enables = 0;
};

TEST(Activation, DeactivationEndsSequencesAndReactivationDoesNotRestartThem) {
    Harness harness;
    int frames = 0;
    int alive = 0;
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", parent.transform());
    Ticker& ticker = child.AddComponent<Ticker>(frames, alive);
    harness.Frames(3);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(alive, 1);

    parent.SetActive(false);  // the child goes inactive with its parent
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_EQ(alive, 0) << "the sequence's frame is destroyed at once";
    harness.Frames(3);
    parent.SetActive(true);
    harness.Frames(3);
    // Still 3 after six more frames, three inactive and three active. Reactivation calls OnEnable
    // again, which makes enables 2, but not Start, the only place that starts Tick.
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(ticker.enables, 2);
    EXPECT_TRUE(ticker.HasStarted());
}

TEST(Activation, ObjectCreatedInactiveWakesAtItsFirstActivation) {
    Journal journal;
    Harness harness(1, 0.02);
    const Template hidden("Hidden", [&](GameObject& root) {
        root.AddComponent<Probe>(journal, "root");
        GameObject::Create("child", root.transform()).AddComponent<Probe>(journal, "child");
        // The builder leaves its root inactive, and the empty journal below shows that adding the
        // probes before this call must not wake them.
        root.SetActive(false);
    });
    GameObject& copy = Instantiate(hidden);
    harness.Frames(2);
    EXPECT_TRUE(journal.empty());

    copy.SetActive(true);
    // These run inside SetActive itself, with no frame in between: Awake and OnEnable as a pair
    // for each object, the parent's pair first. Start waits for the next frame.
    EXPECT_EQ(journal, (Journal{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
    journal.clear();
    harness.Frames(1);
    EXPECT_EQ(journal,
              (Journal{"root.Start", "child.Start", "root.FixedUpdate", "child.FixedUpdate",
                       "root.Update", "child.Update", "root.LateUpdate", "child.LateUpdate"}));
    journal.clear();
    // Off and on with no frame between: each call reports at once, parent before child, and Awake
    // is not repeated.
    copy.SetActive(false);
    copy.SetActive(true);
    EXPECT_EQ(journal,
              (Journal{"root.OnDisable", "child.OnDisable", "root.OnEnable", "child.OnEnable"}));
}

// A pool's copies wait inactive, often for ever: they must cost the start step nothing.
TEST(Activation, ObjectsWaitingInactiveAreNotPendingStartsAndStillStartInCreationOrder) {
    Journal journal;
    Harness harness(1, 0.02);
    const Template hidden("Hidden", [&](GameObject& root) {
        root.AddComponent<Probe>(journal, "parked");
        root.SetActive(false);
    });
    GameObject& parked = Instantiate(hidden);
    harness.Frames(2);
    EXPECT_EQ(World::Current().PendingStartCount(), 0u);

    GameObject::Create("newer").AddComponent<Probe>(journal, "newer");
    parked.SetActive(true);
    EXPECT_EQ(World::Current().PendingStartCount(), 2u);
    journal.clear();
    harness.Frames(1);
    // The parked object was created first but activated after "newer" got its probe. Starts
    // therefore follow creation, not the order in which they became pending.
    EXPECT_EQ(journal[0], "parked.Start");
    EXPECT_EQ(journal[1], "newer.Start");
    EXPECT_EQ(World::Current().PendingStartCount(), 0u);
}

TEST(Activation, DisabledBehaviourWaitsForStartAndGetsNoUpdates) {
    Journal journal;
    Harness harness(1, 0.02);
    GameObject& object = GameObject::Create("object");
    Probe& probe = object.AddComponent<Probe>(journal, "p");
    // AddComponent has already run Awake and OnEnable by now, so disabling adds OnDisable and
    // leaves Start owed. Enabling again later gives OnEnable at once, then Start in the next
    // frame, ahead of the first updates.
    probe.SetEnabled(false);
    harness.Frames(2);
    EXPECT_EQ(journal, (Journal{"p.Awake", "p.OnEnable", "p.OnDisable"}));
    journal.clear();
    probe.SetEnabled(true);
    harness.Frames(1);
    EXPECT_EQ(journal,
              (Journal{"p.OnEnable", "p.Start", "p.FixedUpdate", "p.Update", "p.LateUpdate"}));
}

TEST(Activation, ReparentingUnderAnInactiveObjectDeactivates) {
    Journal journal;
    Harness harness;
    GameObject& shelf = GameObject::Create("shelf");
    shelf.SetActive(false);
    GameObject& item = GameObject::Create("item");
    item.AddComponent<Probe>(journal, "item");
    // Takes effect within the call, so no frame is run in this test. The item's own flag stays
    // true; only its state in the hierarchy follows the shelf.
    item.transform().SetParent(&shelf.transform());
    EXPECT_TRUE(item.activeSelf());
    EXPECT_FALSE(item.activeInHierarchy());
    item.transform().SetParent(nullptr);
    EXPECT_TRUE(item.activeInHierarchy());
    EXPECT_EQ(journal, (Journal{"item.Awake", "item.OnEnable", "item.OnDisable", "item.OnEnable"}));
}

class SelfStopper : public Behaviour {
  public:
    void Start() override { handle = StartCoroutine(Run()); }
    Sequence Run() {
        ++steps;
        co_await NextFrame();
        ++steps;
        gameObject().SetActive(false);  // ends this very sequence at its next wait
        ++steps;
        co_await NextFrame();
        ++steps;
    }
    SequenceHandle handle;
    int steps = 0;
};

TEST(Activation, ASequenceThatDeactivatesItsOwnObjectEndsAtItsNextWait) {
    Harness harness;
    GameObject& object = GameObject::Create("object");
    SelfStopper& stopper = object.AddComponent<SelfStopper>();
    harness.Frames(4);
    // Step 1 comes in the frame of Start, steps 2 and 3 in the next. Deactivation does not cut off
    // code that is already running, so the third step is still counted, but the second wait never
    // resumes to make it 4.
    EXPECT_EQ(stopper.steps, 3);
    EXPECT_FALSE(stopper.handle.IsRunning());
}

}  // namespace
}  // namespace lf
