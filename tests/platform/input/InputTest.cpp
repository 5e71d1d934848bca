/*
 * Feeds raw touches, keys and focus changes to an Input and checks what the static queries show on
 * each game frame. The rule behind most expectations is that a finger or key goes through one
 * change per frame, and changes that come faster wait for later frames. Input is therefore queued
 * first, then frames are run, then the queries are read. FrameSeer does the same from inside a
 * game frame, for the test where pictures are drawn more often than the game steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/FramePacer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "support/Harness.h"

namespace lf {
namespace {

using testing::Harness;
using Phases = std::vector<std::string>;

class InputTest : public ::testing::Test {
  protected:
    // The phases of finger 0 over the next `frames` frames; "-" when it is not down.
    Phases PhasesOver(int frames) {
        // Indexed by the phase's numeric value, so the names must stay in the order of TouchPhase.
        static const char* kNames[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
        Phases seen;
        for (int i = 0; i < frames; ++i) {
            harness.Frames(1);
            seen.push_back(Input::touchCount() == 0
                               ? "-"
                               : kNames[static_cast<int>(Input::GetTouch(0).phase)]);
        }
        return seen;
    }

    Harness harness;
    Input input{harness.engine()};
};

TEST_F(InputTest, ATapBetweenTwoFramesStillShowsBeganThenEnded) {
    // Both arrive before any frame has run. The first frame takes the press and the release waits
    // for the second, so game code that polls once a frame cannot miss the tap.
    input.TouchDown({100, 200});
    input.TouchUp({100, 200});
    EXPECT_EQ(PhasesOver(3), (Phases{"Began", "Ended", "-"}));
}

// Writes what each game frame saw of finger 0 and the space key.
class FrameSeer : public Behaviour {
  public:
    // Keeps a reference, so a test can clear its list between two parts and later frames go on
    // writing into the same one.
    explicit FrameSeer(Phases& seen) : seen_(seen) {}
    void Update() override {
        static const char* kNames[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
        std::string frame = "-";
        if (Input::touchCount() > 0) {
            const Touch& touch = Input::GetTouch(0);
            frame = std::string(kNames[static_cast<int>(touch.phase)]) + " at " +
                    std::to_string(static_cast<int>(touch.position.x));
        }
        if (Input::GetKeyDown(Key::Space)) frame += " space down";
        if (Input::GetKeyUp(Key::Space)) frame += " space up";
        seen_.push_back(frame);
    }

  private:
    Phases& seen_;
};

// Drawing at 144 a second, most pictures have no game frame: what comes meanwhile waits for the
// next game frame, whole and once.
TEST_F(InputTest, WhatArrivesBetweenGameFramesReachesTheNextOneOnce) {
    Phases seen;
    GameObject::Create("seer").AddComponent<FrameSeer>(seen);
    FramePacer pacer(harness.engine(), 1.0 / 30.0);
    pacer.SetSmooth(true);
    pacer.Advance(0);
    // Drops whatever the opening Advance(0) recorded, so the list starts with the frames under
    // test.
    seen.clear();
    const auto pictures = [&](int count) {
        for (int i = 0; i < count; ++i) pacer.Advance(1.0 / 144.0);
    };
    // A picture lasts about 6.9 ms and a game frame 33.3 ms, so after one picture the pacer stands
    // between two game frames, and the input below arrives there.
    pictures(1);
    input.TouchDown({100, 200});
    input.TouchUp({100, 200});
    input.KeyDown(Key::Space);
    input.KeyUp(Key::Space);
    // With the one before, 15 pictures make about 104 ms, just over three game frames, hence three
    // entries.
    pictures(14);
    EXPECT_EQ(seen, (Phases{"Began at 100 space down", "Ended at 100 space up", "-"}));

    // A swipe whose moves come in picture after picture is one touch from start to end.
    seen.clear();
    // The touch goes down and starts to move before the next game frame, which still reports the
    // start at 100. The rest has arrived by the frame after that, so the waiting moves fold into
    // one end at 400.
    input.TouchDown({100, 100});
    for (int step = 1; step <= 6; ++step) {
        pictures(1);
        input.TouchMove({100.0f + 50.0f * static_cast<float>(step), 100});
    }
    input.TouchUp({400, 100});
    pictures(10);
    EXPECT_EQ(seen, (Phases{"Began at 100", "Ended at 400", "-"}));
}

TEST_F(InputTest, ASwipeOverFramesMovesInEvenStepsAndEndsAtItsEnd) {
    // 300 units in 3 steps is 100 a frame. The touch begins at 100 and is at 200 a frame later;
    // one more move follows, and the end comes in the fourth frame.
    input.Swipe({100, 100}, {400, 100}, 3);
    harness.Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(100, 100));
    harness.Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(200, 100));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(100, 0));
    EXPECT_EQ(PhasesOver(3), (Phases{"Moved", "Ended", "-"}));
}

// Two arrow keys pressed within one game frame are two swipes of the keys' finger, not one.
TEST_F(InputTest, ASwipeOfAFingerStillSwipingFollowsIt) {
    input.Swipe({100, 100}, {300, 100}, 2);
    // Called before any frame has run. A swipe of 2 steps takes three frames (Began, Moved,
    // Ended), so the second begins in the fourth frame and the finger is up in the seventh.
    input.Swipe({100, 100}, {100, 400}, 2);
    EXPECT_EQ(PhasesOver(7), (Phases{"Began", "Moved", "Ended", "Began", "Moved", "Ended", "-"}));
}

TEST_F(InputTest, AFingerThatStaysIsStationaryAndFingersKeepTheirIds) {
    input.TouchDown({10, 10}, 3);
    input.TouchDown({50, 50}, 7);
    harness.Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    // A cancelled finger stays in the list for the one frame that reports it. After that finger 7
    // moves from index 1 to index 0, so fingerId, not the index, tells which finger a touch is.
    input.TouchCancel(3);
    input.TouchMove({60, 50}, 7);
    harness.Frames(1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    harness.Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0, 0));
}

TEST_F(InputTest, KeysAreHeldBetweenTheirPressAndRelease) {
    input.KeyDown(Key::W);
    harness.Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(Key::W));
    EXPECT_TRUE(Input::GetKey(Key::W));
    EXPECT_FALSE(Input::GetKey(Key::UpArrow));
    harness.Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(Key::W));
    EXPECT_TRUE(Input::GetKey(Key::W));

    // Three changes of one key before a frame need three frames: up in the first, down in the
    // second, up again in the third. None is merged away, though the key ends where the first
    // change left it.
    input.KeyUp(Key::W);
    input.KeyDown(Key::W);
    input.KeyUp(Key::W);
    harness.Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(Key::W));
    EXPECT_FALSE(Input::GetKey(Key::W));
    harness.Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(Key::W));
    harness.Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(Key::W));
    EXPECT_FALSE(Input::GetKey(Key::W));
}

TEST_F(InputTest, ALostFocusEndsTheTouchesAndLiftsTheKeysItWouldNeverSeeReleased) {
    input.TouchDown({100, 200});
    input.KeyDown(Key::UpArrow);
    harness.Frames(1);
    // Losing focus itself cancels the touch and lifts the key, so the late TouchUp adds no second
    // ending.
    input.LoseFocus();
    input.TouchUp({100, 200});  // the window never hears of it
    EXPECT_EQ(PhasesOver(1), (Phases{"Canceled"}));
    EXPECT_TRUE(Input::focusLost());
    EXPECT_TRUE(Input::GetKeyUp(Key::UpArrow));
    EXPECT_FALSE(Input::GetKey(Key::UpArrow));
    EXPECT_EQ(PhasesOver(1), (Phases{"-"}));
    EXPECT_FALSE(Input::focusLost()) << "for one frame";

    // Three events wait at once. The first frame shows the touch begin and the second cancels it;
    // the loss and the gain of focus are both reported in that second frame.
    input.TouchDown({100, 200});
    input.LoseFocus();
    input.GainFocus();
    EXPECT_EQ(PhasesOver(2), (Phases{"Began", "Canceled"})) << "each phase has its frame";
    EXPECT_TRUE(Input::focusLost());
    EXPECT_TRUE(Input::focusGained());
}

// The size is static state, so the defaults have to be read before SetSize replaces them.
TEST(Screen, IsAPortraitPhoneUntilSet) {
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
    Screen::SetSize(1280, 720);
    EXPECT_EQ(Screen::width(), 1280);
}

}  // namespace
}  // namespace lf
