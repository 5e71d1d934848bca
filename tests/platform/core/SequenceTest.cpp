/*
 * Tests sequences, the coroutines that a behaviour starts and that are resumed frame by frame, and
 * the delayed calls made with Invoke. Runner has a coroutine for each kind of wait and notes its
 * progress in plain fields, which the tests read between calls to harness.Frames. Since
 * StartCoroutine runs the body up to its first wait before it returns, the first frame stepped
 * afterwards is the first chance to resume. Guards inside the coroutines count how many are alive,
 * which makes it visible that ending, stopping and losing the owner all run destructors.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "support/Harness.h"

namespace lf {
namespace {

using testing::Harness;

// Counts live coroutine bodies. As a local at the top of a body it is destroyed when the body
// ends, and also when the coroutine is destroyed while suspended at a wait. The counter is held by
// reference, so it must outlive the sequence.
struct Guard {
    int& alive;
    explicit Guard(int& a) : alive(a) { ++alive; }
    ~Guard() { --alive; }
};

class Runner : public Behaviour {
  public:
    // Counts a step before each wait, so a run of count steps needs count frames after the start
    // to finish. With 3, steps is 1 at the start, 2 and 3 after the next two frames, and the third
    // frame leaves the loop and sets finished.
    Sequence Steps(int count) {
        for (int i = 0; i < count; ++i) {
            ++steps;
            co_await NextFrame();
        }
        ++finished;
    }
    Sequence WaitSeconds(double seconds) {
        co_await Seconds(seconds);
        // Holds the number of the frame that ended the wait. The tests take 0 to mean still
        // waiting, which works because they start the wait before the first frame.
        resumedAt = Time::frameCount();
    }
    Sequence WaitRealSeconds(double seconds) {
        co_await RealSeconds(seconds);
        resumedAt = Time::frameCount();
    }
    Sequence Parent(int& alive) {
        Guard guard(alive);
        log.push_back("parent begins");
        // The child begins inside this very call, and its end and the parent's next line fall in
        // the same frame. Its Guard lives inside the parent's, so alive is 2 while the parent
        // waits here.
        co_await Child(alive);
        log.push_back("parent goes on");
        co_await NextFrame();
        log.push_back("parent ends");
    }
    Sequence Child(int& alive) {
        Guard guard(alive);
        log.push_back("child begins");
        co_await NextFrame();
        log.push_back("child ends");
    }
    Sequence WaitFor(SequenceHandle other) {
        // The other sequence is not nested here: it runs under its own behaviour, and this one
        // merely waits for its end.
        co_await other;
        resumedAt = Time::frameCount();
    }
    Sequence WaitUntilFlag() {
        // The lambda reads the field through this each time it is asked, so a change made by a
        // test between two frames is noticed.
        co_await Until([this] { return flag; });
        resumedAt = Time::frameCount();
    }
    Sequence Throws() {
        // The wait comes first so that the exception leaves the body during a frame and not inside
        // StartCoroutine.
        co_await NextFrame();
        throw std::runtime_error("boom");
    }

    int steps = 0;
    int finished = 0;
    bool flag = false;
    std::uint64_t resumedAt = 0;
    std::vector<std::string> log;
};

TEST(Sequences, TheFirstStepRunsInsideTheStartCall) {
    Harness harness;
    Runner& runner = GameObject::Create("runner").AddComponent<Runner>();
    SequenceHandle handle = runner.StartCoroutine(runner.Steps(3));
    EXPECT_EQ(runner.steps, 1);
    EXPECT_TRUE(handle.IsRunning());
    harness.Frames(3);
    EXPECT_EQ(runner.steps, 3);
    EXPECT_EQ(runner.finished, 1);
    EXPECT_FALSE(handle.IsRunning());
}

TEST(Sequences, GameSecondsCountWholeFramesOfScaledTime) {
    Harness harness;  // 1/30 s frames
    Runner& runner = GameObject::Create("runner").AddComponent<Runner>();
    runner.StartCoroutine(runner.WaitSeconds(0.5));
    // Fourteen frames make 14/30 s, about 0.467, which is short of 0.5; the fifteenth makes 15/30.
    // Summing that fell just below 0.5 through rounding would resume one frame late and fail here.
    harness.Frames(14);
    EXPECT_EQ(runner.resumedAt, 0u);
    harness.Frames(1);
    EXPECT_EQ(runner.resumedAt, 15u) << "15 frames of 1/30 s make exactly 0.5 s";
}

TEST(Sequences, RealSecondsRunOnWhileGameTimeStands) {
    // The second argument is the frame time, here 0.1 s, so the wait of 1 s takes ten frames of
    // real time.
    Harness harness(1, 0.1);
    Runner& game = GameObject::Create("game").AddComponent<Runner>();
    Runner& real = GameObject::Create("real").AddComponent<Runner>();
    game.StartCoroutine(game.WaitSeconds(1.0));
    real.StartCoroutine(real.WaitRealSeconds(1.0));
    // Both waits have already begun when game time stops, so the scale has to be taken into
    // account frame by frame and not once at the start.
    Time::SetTimeScale(0);
    harness.Frames(10);
    EXPECT_EQ(real.resumedAt, 10u);
    EXPECT_EQ(game.resumedAt, 0u);
}

TEST(Sequences, ANestedSequenceRunsInsideItsParentToItsEnd) {
    Harness harness;
    int alive = 0;
    Runner& runner = GameObject::Create("runner").AddComponent<Runner>();
    runner.StartCoroutine(runner.Parent(alive));
    EXPECT_EQ(runner.log, (std::vector<std::string>{"parent begins", "child begins"}));
    EXPECT_EQ(alive, 2);
    harness.Frames(1);
    // This one frame ends the child and carries the parent on to its own wait. The child's Guard
    // is gone by then, which leaves only the parent's.
    EXPECT_EQ(runner.log.back(), "parent goes on");
    EXPECT_EQ(alive, 1);
    harness.Frames(1);
    EXPECT_EQ(runner.log.back(), "parent ends");
    EXPECT_EQ(alive, 0);
}

TEST(Sequences, StoppingAParentDestroysTheChildItWaitsOn) {
    Harness harness;
    int alive = 0;
    Runner& runner = GameObject::Create("runner").AddComponent<Runner>();
    SequenceHandle handle = runner.StartCoroutine(runner.Parent(alive));
    EXPECT_EQ(alive, 2);
    // Stopping destroys both bodies at their waits at once, without waiting for a frame. The log
    // therefore keeps just its two opening lines, however many frames follow.
    runner.StopCoroutine(handle);
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(handle.IsRunning());
    harness.Frames(2);
    EXPECT_EQ(runner.log.size(), 2u);
}

TEST(Sequences, DestroyingTheOwnerEndsItsSequencesAndRunsTheirDestructors) {
    Harness harness;
    int alive = 0;
    GameObject& object = GameObject::Create("runner");
    Runner& runner = object.AddComponent<Runner>();
    SequenceHandle handle = runner.StartCoroutine(runner.Parent(alive));
    // From here on runner is a dangling reference, so the test goes on with alive and handle
    // alone; the handle can still be asked after its owner is gone.
    DestroyImmediate(object);
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(handle.IsRunning());
    harness.Frames(2);
}

TEST(Sequences, AwaitingAHandleWaitsForThatSequenceToEnd) {
    Harness harness;
    Runner& worker = GameObject::Create("worker").AddComponent<Runner>();
    Runner& waiter = GameObject::Create("waiter").AddComponent<Runner>();
    SequenceHandle work = worker.StartCoroutine(worker.Steps(3));
    waiter.StartCoroutine(waiter.WaitFor(work));
    // The worker's three steps end in the third frame. The waiter goes on in that same frame, not
    // in the one after.
    harness.Frames(2);
    EXPECT_EQ(waiter.resumedAt, 0u);
    harness.Frames(1);
    EXPECT_EQ(waiter.resumedAt, 3u);
}

TEST(Sequences, UntilGoesOnAtTheFirstFrameThatFindsTheConditionTrue) {
    Harness harness;
    Runner& runner = GameObject::Create("runner").AddComponent<Runner>();
    runner.StartCoroutine(runner.WaitUntilFlag());
    harness.Frames(3);
    EXPECT_EQ(runner.resumedAt, 0u);
    // Set between frames 3 and 4, so frame 4 is the first that can find the condition true.
    runner.flag = true;
    harness.Frames(1);
    EXPECT_EQ(runner.resumedAt, 4u);
}

TEST(Sequences, AnExceptionEndsTheSequenceWithAnError) {
    Harness harness;
    Runner& runner = GameObject::Create("runner").AddComponent<Runner>();
    SequenceHandle handle = runner.StartCoroutine(runner.Throws());
    // The throw happens in the first of these frames. It has to become a logged error: an
    // exception that came out of Frames would fail the test.
    harness.Frames(2);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(
        harness.log().Contains(LogLevel::Error, "A sequence ended with an exception: boom"));
}

TEST(Sequences, AnInactiveObjectCannotStartOne) {
    Harness harness;
    GameObject& object = GameObject::Create("runner");
    Runner& runner = object.AddComponent<Runner>();
    object.SetActive(false);
    // Calling Steps only makes the sequence; its body waits for StartCoroutine. That is why steps
    // stays 0 when the start is refused, and the caller still gets a handle it can ask.
    SequenceHandle handle = runner.StartCoroutine(runner.Steps(1));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(runner.steps, 0);
    EXPECT_EQ(harness.log().Texts(LogLevel::Error).size(), 1u);
}

class Invoker : public Behaviour {
  public:
    void Ring() { rings.push_back(Time::frameCount()); }
    void Other() { ++others; }
    std::vector<std::uint64_t> rings;
    int others = 0;
};

TEST(DelayedCalls, RunAfterTheirDelayUnlessCancelled) {
    Harness harness(1, 0.1);
    Invoker& invoker = GameObject::Create("invoker").AddComponent<Invoker>();
    // The member function pointer identifies the call, so cancelling Other leaves Ring alone
    // although both have the same delay. At 0.1 s a frame, 0.3 s falls due in frame 3, and the two
    // further frames would show a call that repeats.
    invoker.Invoke(&Invoker::Ring, 0.3f);
    invoker.Invoke(&Invoker::Other, 0.3f);
    EXPECT_TRUE(invoker.IsInvoking(&Invoker::Ring));
    invoker.CancelInvoke(&Invoker::Other);
    EXPECT_FALSE(invoker.IsInvoking(&Invoker::Other));
    harness.Frames(5);
    EXPECT_EQ(invoker.rings, (std::vector<std::uint64_t>{3}));
    EXPECT_EQ(invoker.others, 0);
}

TEST(DelayedCalls, DieWithTheirBehaviour) {
    Harness harness(1, 0.1);
    GameObject& object = GameObject::Create("invoker");
    Invoker& invoker = object.AddComponent<Invoker>();
    // Due in frame 2, well within the five frames that run after the object is destroyed.
    invoker.Invoke(&Invoker::Ring, 0.2f);
    DestroyImmediate(object);
    harness.Frames(5);  // ASan would catch a call on the dead behaviour
}

}  // namespace
}  // namespace lf
