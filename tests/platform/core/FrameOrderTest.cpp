/*
 * Fixes the order of work inside an engine frame and the time each stage sees. Behaviours and
 * engine hooks write into a journal while Harness runs a frame or two, and the whole journal is
 * compared, so an extra, missing or moved call fails. Other tests choose a frame time and a time
 * scale, then check the number of physics steps or the clocks. Journals that span two frames use a
 * frame time of 0.02, which gives exactly one physics step in each.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "support/Harness.h"
#include "support/Probe.h"

namespace lf {
namespace {

using testing::Harness;
using testing::Probe;
using Journal = std::vector<std::string>;

TEST(FrameOrder, FirstFrameWakesThenStartsInCreationOrderBeforeAnyUpdate) {
    Journal journal;
    Harness harness;
    // AddComponent wakes its probe at once, so a's Awake and OnEnable are in the journal before b
    // exists. Start and the updates need the frame.
    GameObject::Create("a").AddComponent<Probe>(journal, "a");
    GameObject::Create("b").AddComponent<Probe>(journal, "b");
    harness.Frames(1);
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start",
                                "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update",
                                "a.LateUpdate", "b.LateUpdate"}));
}

// Creates its probe in the middle of the Update stage, and only once, so that the second frame's
// journal holds nothing but that probe's own calls.
class Spawner : public Behaviour {
  public:
    explicit Spawner(Journal& journal) : journal_(journal) {}
    void Update() override {
        if (!spawned_) {
            spawned_ = true;
            GameObject::Create("late").AddComponent<Probe>(journal_, "late");
        }
    }
    Journal& journal_;
    bool spawned_ = false;
};

TEST(FrameOrder, BehaviourCreatedDuringUpdateStartsAndUpdatesNextFrame) {
    Journal journal;
    Harness harness(1, 0.02);
    GameObject::Create("spawner").AddComponent<Spawner>(journal);
    harness.Frames(1);
    // The new probe wakes inside AddComponent but is left out of the rest of this frame, even of
    // LateUpdate, whose stage is still to come.
    EXPECT_EQ(journal, (Journal{"late.Awake", "late.OnEnable"}));
    journal.clear();
    harness.Frames(1);
    EXPECT_EQ(journal,
              (Journal{"late.Start", "late.FixedUpdate", "late.Update", "late.LateUpdate"}));
}

// Real seconds of each frame, the time scale, and the steps expected in each frame in turn. The
// length of the list also sets how many frames are run.
class PhysicsStepCount
    : public ::testing::TestWithParam<std::tuple<double, float, std::vector<int>>> {};

TEST_P(PhysicsStepCount, StepsOfTwentyMillisecondsFollowTheScaledFrameTime) {
    const auto& [frameTime, timeScale, expected] = GetParam();
    Harness harness(1, frameTime);
    Time::SetTimeScale(timeScale);
    int steps = 0;
    harness.engine().AddHook(FrameStage::PhysicsStep, [&] { ++steps; });
    std::vector<int> perFrame;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        steps = 0;
        harness.Frames(1);
        perFrame.push_back(steps);
    }
    EXPECT_EQ(perFrame, expected);
}

// A step runs for each full 0.02 of scaled time, and the rest carries over. Frames of 0.05 run 2
// steps and keep 0.01, then have 0.06 and run 3. A scale of 0.5 turns 0.04 into 0.02, one step.
// The capped frame has 0.3333, which gives 16 steps and leaves 0.0133, so the next has 0.3467 and
// runs 17. Several sums land exactly on a whole step, as 0.01 + 0.01 does, so rounding must not
// lose one.
INSTANTIATE_TEST_SUITE_P(
    FrameTimes, PhysicsStepCount,
    ::testing::Values(std::make_tuple(0.01, 1.0f, std::vector<int>{0, 1, 0, 1}),
                      std::make_tuple(0.02, 1.0f, std::vector<int>{1, 1, 1}),
                      std::make_tuple(1.0 / 30.0, 1.0f, std::vector<int>{1, 2, 2, 1, 2, 2}),
                      std::make_tuple(0.05, 1.0f, std::vector<int>{2, 3, 2, 3}),
                      std::make_tuple(0.04, 0.5f, std::vector<int>{1, 1, 1}),
                      std::make_tuple(0.04, 0.0f, std::vector<int>{0, 0}),
                      // A long frame is capped at a third of a second.
                      std::make_tuple(2.0, 1.0f, std::vector<int>{16, 17})));

// Starts its sequence from Start, which comes before the physics step, so the first wait can
// already end in the first frame.
class Staged : public Behaviour {
  public:
    explicit Staged(Journal& journal) : journal_(journal) {}
    void Start() override { StartCoroutine(Waits()); }
    void FixedUpdate() override { journal_.push_back("FixedUpdate"); }
    void Update() override { journal_.push_back("Update"); }
    void LateUpdate() override { journal_.push_back("LateUpdate"); }
    Sequence Waits() {
        co_await FixedStep();
        journal_.push_back("after FixedStep");
        co_await NextFrame();
        journal_.push_back("after NextFrame");
        co_await EndOfFrame();
        journal_.push_back("after EndOfFrame");
    }
    Journal& journal_;
};

TEST(FrameOrder, EachWaitResumesAtItsPointOfTheFrame) {
    Journal journal;
    Harness harness(1, 0.02);
    // Added in reverse, since the frame, not the order of adding, decides when each runs.
    harness.engine().AddHook(FrameStage::Callbacks, [&] { journal.push_back("Callbacks"); });
    harness.engine().AddHook(FrameStage::Render, [&] { journal.push_back("Render"); });
    harness.engine().AddHook(FrameStage::Animation, [&] { journal.push_back("Animation"); });
    harness.engine().AddHook(FrameStage::PhysicsStep, [&] { journal.push_back("PhysicsStep"); });
    harness.engine().AddHook(FrameStage::InterfaceInput,
                             [&] { journal.push_back("InterfaceInput"); });
    harness.engine().AddHook(FrameStage::Input, [&] { journal.push_back("Input"); });
    GameObject::Create("staged").AddComponent<Staged>(journal);
    harness.Frames(2);
    // FixedStep resumes after the first frame's PhysicsStep. The NextFrame wait begun there passes
    // over that frame's Update, although it is still to come, and resumes after the Update calls
    // of the second. EndOfFrame then resumes in that same frame, between Render and Callbacks.
    EXPECT_EQ(journal,
              (Journal{"Input", "InterfaceInput", "FixedUpdate", "PhysicsStep", "after FixedStep",
                       "Update", "Animation", "LateUpdate", "Render", "Callbacks",
                       // second frame
                       "Input", "InterfaceInput", "FixedUpdate", "PhysicsStep", "Update",
                       "after NextFrame", "Animation", "LateUpdate", "Render", "after EndOfFrame",
                       "Callbacks"}));
}

// Asks for second to go before first, the reverse of their creation, so that the journal can tell
// the order of asking from the order of creation.
class Destroyer : public Behaviour {
  public:
    Destroyer(Journal& journal, GameObject& first, GameObject& second)
        : journal_(journal), first_(first), second_(second) {}
    void Update() override {
        // This behaviour outlives both objects, so a later Update must not reach for them again.
        if (done_) return;
        done_ = true;
        Destroy(*second_);
        Destroy(*first_);
        // Begun after both Destroy calls, yet its entry comes before their OnDisable: waits for
        // the end of the frame resume before marked objects are destroyed.
        StartCoroutine(AtEndOfFrame());
    }
    Sequence AtEndOfFrame() {
        co_await EndOfFrame();
        journal_.push_back("end of frame");
    }
    Journal& journal_;
    Ref<GameObject> first_;
    Ref<GameObject> second_;
    bool done_ = false;
};

TEST(FrameOrder, DestroyTakesEffectAtTheEndOfTheFrameInTheOrderAsked) {
    Journal journal;
    Harness harness;
    // Created first so that its Update runs before those of the other two.
    GameObject& destroyer = GameObject::Create("destroyer");
    GameObject& first = GameObject::Create("first");
    GameObject& second = GameObject::Create("second");
    destroyer.AddComponent<Destroyer>(journal, first, second);
    first.AddComponent<Probe>(journal, "first");
    second.AddComponent<Probe>(journal, "second");
    harness.Frames(1);
    // Marked during the destroyer's Update, the others get no Update or LateUpdate of their own.
    EXPECT_EQ(journal, (Journal{"first.Awake", "first.OnEnable", "second.Awake", "second.OnEnable",
                                "first.Start", "second.Start", "first.FixedUpdate",
                                "second.FixedUpdate", "end of frame", "second.OnDisable",
                                "second.OnDestroy", "first.OnDisable", "first.OnDestroy"}));
    EXPECT_EQ(harness.engine().world().ObjectCount(), 1u);
}

}  // namespace
}  // namespace lf

namespace lf {
namespace {

// Asks the same Time::deltaTime in both methods, since the answer depends on the stage that asks.
class Clocks : public Behaviour {
  public:
    void FixedUpdate() override { fixedDelta = Time::deltaTime(); }
    void Update() override { delta = Time::deltaTime(); }
    float fixedDelta = 0;
    float delta = 0;
};

TEST(FrameOrder, FrameTimeIsCappedAndPhysicsStepsSeeTheFixedStep) {
    testing::Harness harness(1, 2.0);
    Clocks& clocks = GameObject::Create("clocks").AddComponent<Clocks>();
    Time::SetTimeScale(0.5f);
    harness.Frames(1);
    // The time scale changes how many steps run, not how long each one is, so half speed still
    // shows 0.02 here.
    EXPECT_FLOAT_EQ(clocks.fixedDelta, 0.02f);
    // The cap comes before the scale: 2 seconds become 1/3, and half of that is 1/6. The unscaled
    // time is capped as well, while the real time counts the full 2 seconds.
    EXPECT_FLOAT_EQ(clocks.delta, 1.0f / 6.0f) << "a third of a second at half speed";
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 3.0f);
    EXPECT_DOUBLE_EQ(Time::realTimeSinceStart(), 2.0);
}

}  // namespace
}  // namespace lf
