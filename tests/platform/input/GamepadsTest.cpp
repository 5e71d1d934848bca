/*
 * Drives a virtual SDL controller and checks what the static Input queries report for it. A test
 * changes the pad, runs Frame() and then reads Input. Frame() pumps DesktopInput before it steps
 * the engine, so a change on the pad shows in the queries after the next Frame(). StickDirection
 * is tested apart from this, as a plain function from the current direction and a stick value to
 * the next direction.
 */
#include <gtest/gtest.h>

#include "platform/core/Screen.h"
#include "platform/input/DesktopInput.h"
#include "platform/input/Gamepads.h"
#include "platform/input/Input.h"
#include "support/Harness.h"
#include "support/VirtualPad.h"

namespace lf {
namespace {

using testing::Harness;

TEST(StickDirection, PushesPastTheDeadZoneAndHoldsUntilWellBack) {
    struct Case {
        int current;
        float value;
        int expected;
    };
    const Case cases[] = {
        {0, 0.0f, 0},    {0, 0.29f, 0},  {0, 0.49f, 0}, {0, 0.5f, 1},  {0, -0.5f, -1},
        {0, -0.49f, 0},  {1, 0.49f, 1},  {1, 0.3f, 1},  {1, 0.29f, 0}, {-1, -0.3f, -1},
        {-1, -0.29f, 0}, {1, -0.6f, -1}, {-1, 0.6f, 1}, {1, -0.4f, 0}, {1, 1.0f, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StickDirection(c.current, c.value), c.expected)
            << "from " << c.current << " at " << c.value;
    }
}

class GamepadsTest : public ::testing::Test {
  protected:
    // The pump has to come first: it hands the pad's changes to Input, and the engine frame after
    // it makes them visible to the queries.
    void Frame() {
        desktop.Pump(Screen::kDefaultWidth, Screen::kDefaultHeight, 1.0f);
        harness.Frames(1);
    }

    Harness harness{1, HeadlessDriver::kDefaultFrameTime, true};
    // Built from the harness's Input, so it must stay declared after harness.
    DesktopInput desktop{harness.platform().input()};
};

TEST_F(GamepadsTest, APadPluggedInMidRunIsReadAndOnePulledOutLetsGoOfItsButtons) {
    Frame();
    VirtualPad pad;
    ASSERT_TRUE(pad.plugged());
    Frame();
    EXPECT_TRUE(harness.log().Contains("Gamepad connected: Virtual Pad"));

    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    pad.Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    Frame();
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::South));
    EXPECT_TRUE(Input::GetPadButton(PadButton::LeftShoulder));
    EXPECT_FALSE(Input::GetPadButton(PadButton::East));

    // Both buttons are still down here, so their release can come from nothing but the
    // disconnection.
    pad.Unplug();
    Frame();
    EXPECT_TRUE(harness.log().Contains("Gamepad disconnected: Virtual Pad"));
    EXPECT_TRUE(Input::GetPadButtonUp(PadButton::South));
    EXPECT_FALSE(Input::GetPadButton(PadButton::LeftShoulder)) << "nothing stays held";
}

TEST_F(GamepadsTest, TheStickPressesTheDPadOncePerPushAndBothTogetherStayDownUntilBothLetGo) {
    VirtualPad pad;
    Frame();
    int presses = 0;
    const auto push = [&](float x) {
        pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, x);
        Frame();
        if (Input::GetPadButtonDown(PadButton::DPadLeft)) ++presses;
    };
    // The push starts at -0.6. -0.45, -0.55 and -0.35 are still beyond the 0.3 at which it lets
    // go, so they add no press, and -0.1 ends it.
    for (float x : {-0.2f, -0.6f, -0.45f, -0.55f, -0.35f, -0.1f}) push(x);
    EXPECT_EQ(presses, 1) << "wavering near the edge is one push";
    EXPECT_FALSE(Input::GetPadButton(PadButton::DPadLeft));

    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -0.9f);  // SDL's y grows downwards
    Frame();
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::DPadUp));
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    Frame();
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    Frame();
    EXPECT_TRUE(Input::GetPadButton(PadButton::DPadUp)) << "the d-pad still holds it";
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, false);
    Frame();
    EXPECT_TRUE(Input::GetPadButtonUp(PadButton::DPadUp));
}

TEST_F(GamepadsTest, TheDPadSwipesLikeAnArrowKey) {
    VirtualPad pad;
    Frame();
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    std::vector<Vec2> positions;
    for (int i = 0; i < 5; ++i) {
        Frame();
        for (const Touch& touch : Input::touches()) {
            if (touch.fingerId == DesktopInput::kKeyFinger) positions.push_back(touch.position);
        }
    }
    // front() and back() need an element, and a swipe needs two positions to have a length.
    ASSERT_GE(positions.size(), 2u);
    EXPECT_NEAR(positions.back().x - positions.front().x,
                Screen::kDefaultWidth * DesktopInput::kKeySwipeShare, 1.0f);
    EXPECT_EQ(positions.back().y, positions.front().y);
}

}  // namespace
}  // namespace lf
