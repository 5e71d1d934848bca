/*
 * Checks the scale animations of panels and buttons frame by frame against values worked out from
 * their easing curves. A shared fixture owns the harness, steps it in fixed frames and counts the
 * tweens still running, so a test can prove both the shape of a motion and that nothing is left
 * behind. The derived fixtures add a panel with UIMagic or a button with ButtonPopAndBeat, and the
 * heartbeat tests build their own card. The exact checks depend on the frame length, so a change
 * to it moves every expected index.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "support/Harness.h"
#include "ui/ButtonPopAndBeat.h"
#include "ui/HeartbeatEffect.h"
#include "ui/UIMagic.h"

namespace {

using lf::GameObject;
using lf::Vec3;

// Frames of 0.05 s: a 0.2 s leg is four frames, a 0.5 s beat leg ten.
constexpr double kFrame = 0.05;
// Tolerance for scales reached through tween steps. Values that are set outright, such as a reset
// to 1, are compared more strictly.
constexpr float kNear = 1e-4f;

// The harness sits in the base class, so it exists before the members of the fixtures below, which
// create their game objects while they are being initialised.
struct MotionFixture : ::testing::Test {
    lf::testing::Harness harness{1, kFrame, true};

    float ScaleOf(const GameObject& object) const { return object.transform().localScale().x; }
    // The x scale after each of `count` frames.
    std::vector<float> Track(const GameObject& object, int count) {
        // Entry i holds the scale after frame i + 1. With frames of 0.05 s, entry 3 is the scale
        // at 0.2 s and entry 7 the scale at 0.4 s.
        std::vector<float> scales;
        for (int i = 0; i < count; ++i) {
            harness.Frames(1);
            scales.push_back(ScaleOf(object));
        }
        return scales;
    }
    // Counts the tweens of the whole platform, not of one object, so a stray tween on anything in
    // the test shows up here.
    std::size_t RunningTweens() { return harness.platform().tweens().ActiveCount(); }
};

// The panel starts inactive and with a RectTransform: Show has to activate it, and without the
// rectangle it would only log an error.
struct UIMagicTest : MotionFixture {
    UIMagic& magic = GameObject::Create("UIMagic").AddComponent<UIMagic>();
    GameObject& panel = Panel();

    static GameObject& Panel() {
        GameObject& made = GameObject::Create("Settings");
        made.AddComponent<lf::RectTransform>();
        made.SetActive(false);
        return made;
    }
};

TEST_F(UIMagicTest, TheLastOneCreatedIsTheInstance) {
    EXPECT_EQ(UIMagic::Instance(), &magic);
    UIMagic& newer = GameObject::Create("UIMagic").AddComponent<UIMagic>();
    EXPECT_EQ(UIMagic::Instance(), &newer);
}

// At a quarter of the way, out-quad gives 1 - 0.75 * 0.75 = 0.4375, so the scale is 1 + 0.2 *
// 0.4375 = 1.0875. On the way back, in-quad gives 0.25 * 0.25 = 0.0625, so it is 1.2 - 0.2 *
// 0.0625 = 1.1875.
TEST_F(UIMagicTest, ShowActivatesThenSwellsTo1_2AndSettlesBackIn0_4Seconds) {
    magic.Show(panel);
    EXPECT_TRUE(panel.activeSelf());
    const std::vector<float> scales = Track(panel, 8);
    EXPECT_NEAR(scales[0], 1.0875f, kNear) << "out-quad a quarter of the way up";
    EXPECT_NEAR(scales[3], 1.2f, kNear);
    EXPECT_NEAR(scales[4], 1.1875f, kNear) << "in-quad a quarter of the way back";
    EXPECT_NEAR(scales[7], 1, kNear);
    EXPECT_TRUE(std::is_sorted(scales.begin(), scales.begin() + 4));
    // Read from the back, the last four scales must rise, which means that they fall towards the
    // end of the animation.
    EXPECT_TRUE(std::is_sorted(scales.rbegin(), scales.rbegin() + 4));
    EXPECT_EQ(RunningTweens(), 0u);
    EXPECT_TRUE(panel.activeSelf());
}

TEST_F(UIMagicTest, APanelLeftSmallByACutShortPopOutShowsFromFullSize) {
    panel.SetActive(true);
    magic.Hide(panel);
    harness.Frames(3);
    // Cuts the shrink after three of its four frames, which leaves the scale at 0.8875. From there
    // a swell to 1.2 would reach only about 1.024 after one frame, so the 1.0875 below shows that
    // Show starts again from 1.
    lf::Tween::KillAll(panel.transform());
    ASSERT_LT(ScaleOf(panel), 0.9f);
    magic.Show(panel);
    harness.Frames(1);
    EXPECT_NEAR(ScaleOf(panel), 1.0875f, kNear) << "a swell from 1, not from the smaller scale";
}

TEST_F(UIMagicTest, HideShrinksTo0_8ThenDeactivatesAtFullSize) {
    panel.SetActive(true);
    // An odd starting scale, as an interrupted swell might leave it. Hide must set it to 1 at
    // once, before any frame runs.
    panel.transform().SetLocalScale(Vec3(1.2f));
    magic.Hide(panel);
    EXPECT_FLOAT_EQ(ScaleOf(panel), 1);
    harness.Frames(3);
    EXPECT_NEAR(ScaleOf(panel), 1 - 0.2f * 0.5625f, kNear) << "in-quad three quarters down";
    EXPECT_TRUE(panel.activeSelf());
    // The fourth frame ends the 0.2 s shrink. The panel is switched off and its scale put back to
    // 1 in that same frame, so it is not left at 0.8 for the next time it is shown.
    harness.Frames(1);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(panel.transform().localScale(), Vec3(1));
    EXPECT_EQ(RunningTweens(), 0u);
}

TEST_F(UIMagicTest, APanelWithoutALayoutRectangleIsLoggedAndNotAnimated) {
    struct Case {
        std::function<void(GameObject&)> call;
        std::string error;
    };
    const Case cases[] = {
        {[this](GameObject& bare) { magic.Show(bare); },
         "UIMagic.Show: Panel has no RectTransform!"},
        {[this](GameObject& bare) { magic.Hide(bare); },
         "UIMagic.Hide: Panel has no RectTransform!"},
    };
    // A new object for each case, at half size so that any reset to 1 would be seen. Ten frames
    // outlast both animations, and the object must still be active after them: Hide does not
    // switch off a panel it cannot animate.
    for (const Case& c : cases) {
        GameObject& bare = GameObject::Create("Bare");
        bare.transform().SetLocalScale(Vec3(0.5f));
        c.call(bare);
        harness.Frames(10);
        EXPECT_EQ(harness.log().Count(c.error), 1u);
        EXPECT_TRUE(bare.activeSelf()) << c.error;
        EXPECT_FLOAT_EQ(ScaleOf(bare), 0.5f) << c.error;
        EXPECT_EQ(RunningTweens(), 0u) << c.error;
    }
}

// The effect is added last on purpose. It looks for its Button and RectTransform as it is added,
// and disables itself if either is missing.
struct ButtonPopAndBeatTest : MotionFixture {
    GameObject& object = GameObject::Create("Play");
    lf::RectTransform& rect = object.AddComponent<lf::RectTransform>();
    lf::Button& button = object.AddComponent<lf::Button>();
    ButtonPopAndBeat& effect = object.AddComponent<ButtonPopAndBeat>();

    float Scale() const { return ScaleOf(object); }
};

TEST_F(ButtonPopAndBeatTest, BeatsBetween1And1_1OneSecondACycle) {
    // Forty frames are two full beats of twenty. The peaks fall at entries 9 and 29, the low point
    // between them at entry 19.
    const std::vector<float> scales = Track(object, 40);
    EXPECT_NEAR(scales[9], 1.1f, kNear);
    EXPECT_NEAR(scales[19], 1, kNear);
    EXPECT_NEAR(scales[29], 1.1f, kNear);
    EXPECT_GE(*std::min_element(scales.begin(), scales.end()), 1 - kNear);
    EXPECT_LE(*std::max_element(scales.begin(), scales.end()), 1.1f + kNear);
    EXPECT_TRUE(effect.beatTween.IsActive());
}

// Five frames stop the beat halfway up its first leg. After enabling, a full ten frames are needed
// to reach 1.1, which shows that the beat does not pick up where it was cut.
TEST_F(ButtonPopAndBeatTest, DisablingRestsAtFullSizeAtOnceAndEnablingBeatsAfreshFrom1) {
    harness.Frames(5);
    ASSERT_GT(Scale(), 1.01f);
    effect.SetEnabled(false);
    EXPECT_FLOAT_EQ(Scale(), 1);
    EXPECT_FALSE(effect.beatTween.IsActive());
    harness.Frames(10);
    EXPECT_FLOAT_EQ(Scale(), 1);
    effect.SetEnabled(true);
    harness.Frames(10);
    EXPECT_NEAR(Scale(), 1.1f, kNear) << "a whole leg up from 1";
}

TEST_F(ButtonPopAndBeatTest, AClickPopsTo1_3AndBackIn0_4SecondsThenTheBeatResumes) {
    harness.Frames(3);
    // The click stops the beat and resets the scale within the call itself, so the pop starts from
    // 1 wherever the beat happened to be.
    button.Click();
    EXPECT_FLOAT_EQ(Scale(), 1);
    EXPECT_FALSE(effect.beatTween.IsActive());
    const std::vector<float> pop = Track(object, 8);
    EXPECT_NEAR(pop[3], 1.3f, kNear);
    EXPECT_NEAR(pop[7], 1, kNear);
    EXPECT_LE(*std::max_element(pop.begin(), pop.end()), 1.3f + kNear);
    EXPECT_TRUE(effect.beatTween.IsActive());
    // One whole beat leg after the pop has ended, the scale is at the beat's peak again.
    harness.Frames(10);
    EXPECT_NEAR(Scale(), 1.1f, kNear);
}

TEST_F(ButtonPopAndBeatTest, DisablingDuringAPopStopsOnlyTheBeat) {
    button.Click();
    harness.Frames(2);
    effect.SetEnabled(false);
    // Two frames before the disabling and two after it make up the 0.2 s rise, so the pop reaches
    // 1.3 on time, as if nothing had happened.
    harness.Frames(2);
    EXPECT_NEAR(Scale(), 1.3f, kNear) << "the pop runs on";
    harness.Frames(4);
    EXPECT_NEAR(Scale(), 1, kNear);
    harness.Frames(10);
    EXPECT_FLOAT_EQ(Scale(), 1) << "a disabled button does not beat after its pop";
    EXPECT_EQ(RunningTweens(), 0u);
}

// Both cases could leave two beats running, one from the interruption and one from the end of the
// pop. A second beat would lose its handle and go on after disabling, so the test counts the
// tweens first and then checks that the button rests.
TEST_F(ButtonPopAndBeatTest, AfterOverlappingClicksOrAReEnableMidPopOneBeatRunsAndStops) {
    struct Case {
        std::string what;
        std::function<void()> midPop;
    };
    const Case cases[] = {
        {"a second click", [this] { button.Click(); }},
        {"disabled and enabled again",
         [this] {
             effect.SetEnabled(false);
             effect.SetEnabled(true);
         }},
    };
    for (const Case& c : cases) {
        button.Click();
        harness.Frames(2);
        c.midPop();
        harness.Frames(20);
        EXPECT_EQ(RunningTweens(), 1u) << c.what;
        effect.SetEnabled(false);
        harness.Frames(10);
        EXPECT_FLOAT_EQ(Scale(), 1) << c.what << ": nothing beats on";
        EXPECT_EQ(RunningTweens(), 0u) << c.what;
        // The fixture's button is shared by the cases, so the effect is switched on again for the
        // next one.
        effect.SetEnabled(true);
    }
}

TEST_F(MotionFixture, ButtonPopAndBeatWithoutAButtonOrARectangleLogsOnceAndDisablesItself) {
    const std::string error =
        "ButtonPopAndBeat requires a Button and RectTransform on the same GameObject!";
    GameObject& noButton = GameObject::Create("NoButton");
    noButton.AddComponent<lf::RectTransform>();
    GameObject& noRect = GameObject::Create("NoRect");
    lf::Button& bareButton = noRect.AddComponent<lf::Button>();
    // Each object lacks one of the two needed components and logs the error once, hence the count
    // of 2 below. The click must find no listener, so an effect that gave up has not hooked itself
    // to the button.
    for (GameObject* object : {&noButton, &noRect}) {
        auto& effect = object->AddComponent<ButtonPopAndBeat>();
        EXPECT_FALSE(effect.enabled()) << object->name();
    }
    bareButton.Click();
    harness.Frames(10);
    EXPECT_EQ(harness.log().Count(error), 2u);
    EXPECT_EQ(bareButton.onClick.ListenerCount(), 0u);
    EXPECT_EQ(RunningTweens(), 0u);
    EXPECT_FLOAT_EQ(ScaleOf(noButton), 1);
    EXPECT_FLOAT_EQ(ScaleOf(noRect), 1);
}

TEST_F(MotionFixture, HeartbeatPulsesAboutTheElementsOwnScaleAndReturnsToIt) {
    GameObject& card = GameObject::Create("Card");
    card.transform().SetLocalScale(Vec3(0.5f));
    auto& effect = card.AddComponent<HeartbeatEffect>();
    EXPECT_EQ(effect.originalScale, Vec3(0.5f));
    // The peak is a tenth above the card's own scale: 0.5 * 1.1 = 0.55. Twenty-five frames end in
    // the middle of a rise, so disabling has a real difference to undo.
    const std::vector<float> scales = Track(card, 25);
    EXPECT_NEAR(scales[9], 0.55f, kNear);
    EXPECT_NEAR(scales[19], 0.5f, kNear);
    EXPECT_GE(*std::min_element(scales.begin(), scales.end()), 0.5f - kNear);
    EXPECT_LE(*std::max_element(scales.begin(), scales.end()), 0.55f + kNear);
    EXPECT_NEAR(card.transform().localScale().z, scales.back(), kNear) << "all three axes";
    effect.SetEnabled(false);
    EXPECT_EQ(card.transform().localScale(), Vec3(0.5f));
    EXPECT_EQ(RunningTweens(), 0u);
}

// The heartbeat is already stopped when the scale changes to 0.7. If StopPulse restored
// originalScale regardless, it would overwrite a size that something else had set in the meantime.
TEST_F(MotionFixture, StoppingAHeartbeatThatIsNotPulsingLeavesTheScaleAlone) {
    GameObject& card = GameObject::Create("Card");
    auto& effect = card.AddComponent<HeartbeatEffect>();
    effect.SetEnabled(false);
    card.transform().SetLocalScale(Vec3(0.7f));
    effect.StopPulse();
    EXPECT_EQ(card.transform().localScale(), Vec3(0.7f));
}

}  // namespace
