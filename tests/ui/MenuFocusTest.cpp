/*
 * Drives the real scene's menus with keys, pad buttons and taps, and checks which button holds the
 * focus, whether its frame is in sight and what pressing it does. KeyedScene loads the scene,
 * turns a press into a down and an up with a frame after each, and reads the focus back from the
 * DesktopKeys component beside the UIManager. Most steps build on the one before: an arrow moves
 * from wherever the last press left the focus, so their order matters. Where a panel opens or
 * closes, the tests let half a second pass before they look. A restart replaces the UIManager,
 * which is how the tests recognise one.
 */
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "actors/RocketSpawner.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/DesktopInput.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonFocus.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "run/RunFixture.h"
#include "services/SoundManager.h"
#include "support/TapButton.h"
#include "support/VirtualPad.h"
#include "ui/DesktopKeys.h"
#include "ui/UIManager.h"

namespace {

using lf::FocusDirection;
using lf::Key;
using lf::PadButton;

// The real scene past its tutorial, driven by keys and pad buttons alone.
struct KeyedScene : runtest::RealScene {
    // The two frames let the scene act on the hidden tutorial before a test looks: the first walk
    // expects PlayButton to hold the focus without any key pressed.
    KeyedScene() {
        screens().HideTutorial();
        harness.Frames(2);
    }

    // Looked up on every call, because a restart puts another UIManager in place; a reference kept
    // from before it would not be the current one.
    UIManager& screens() { return *UIManager::instance(); }
    lf::Input& input() { return harness.platform().input(); }
    // Both pointers are followed unchecked, so the UIManager's object must carry a DesktopKeys
    // whose focus is set.
    lf::ButtonFocus& focus() { return *screens().GetComponent<DesktopKeys>()->focus; }
    GameState state() { return GameManager::Instance()->GameState(); }
    // Gives a name so that a failed comparison reads well, and "none" when nothing is focused, as
    // in a run.
    std::string Focused() {
        const lf::Button* button = focus().focused();
        return button ? button->gameObject().name() : "none";
    }
    // Compares the button component itself, so two buttons that share a name cannot be taken for
    // each other. A null object gives false even when nothing is focused.
    bool FocusedOn(const lf::Ref<lf::GameObject>& object) {
        return object && focus().focused() == object->GetComponent<lf::Button>();
    }
    // The frame between down and up lets the game see the key held before it is released, so one
    // press costs two frames.
    void Press(Key key) {
        input().KeyDown(key);
        harness.Frames(1);
        input().KeyUp(key);
        harness.Frames(1);
    }
    // Taps the middle of the named button on screen, as the mouse would; false when none is.
    bool Tap(const std::string& name) { return lf::testing::TapButton(harness, name); }
    void Press(PadButton button) {
        input().PadButtonDown(button);
        harness.Frames(1);
        input().PadButtonUp(button);
        harness.Frames(1);
    }
};

TEST(MenuFocus, TheArrowsWalkTheStartScreenAndEnterOpensTheFocusedPanel) {
    KeyedScene scene;
    // The walk below expects DailyRewardButton between PlayButton and the lower row, so without a
    // reward due its steps would mean nothing; hence an assertion that stops the test.
    ASSERT_TRUE(scene.screens().dailyRewardBtn->activeSelf()) << "a first launch has a reward due";
    EXPECT_EQ(scene.Focused(), "PlayButton");
    EXPECT_TRUE(scene.focus().shown());
    struct Step {
        Key key;
        const char* expected;
    };
    // The lower row reads Settings, Store, Characters. A second Right on CharactersButton stays
    // there, so the row does not wrap round. The last step goes Left from DailyRewardButton, which
    // has no row of its own to walk, and lands on SettingsButton; the Enter after the loop relies
    // on ending there.
    const Step steps[] = {
        {Key::DownArrow, "DailyRewardButton"}, {Key::DownArrow, "StoreButton"},
        {Key::RightArrow, "CharactersButton"}, {Key::RightArrow, "CharactersButton"},
        {Key::LeftArrow, "StoreButton"},       {Key::LeftArrow, "SettingsButton"},
        {Key::UpArrow, "DailyRewardButton"},   {Key::UpArrow, "PlayButton"},
        {Key::DownArrow, "DailyRewardButton"}, {Key::LeftArrow, "SettingsButton"},
    };
    for (const Step& step : steps) {
        scene.Press(step.key);
        EXPECT_EQ(scene.Focused(), step.expected) << "after key " << static_cast<int>(step.key);
    }
    EXPECT_EQ(scene.state(), GameState::Prepare) << "the arrows steered nothing";

    // Enter must act on the focused button and on nothing else: the state still being Prepare
    // shows that the same key did not also start a run.
    scene.Press(Key::Return);
    EXPECT_TRUE(scene.screens().settingsUI->activeSelf()) << "Enter pressed SETTINGS";
    EXPECT_EQ(scene.state(), GameState::Prepare) << "not play";
}

// Moved to another button, the frame is drawn around it at once, not on its way across the
// screen in the pictures between two frames.
TEST(MenuFocus, TheFrameJumpsToTheNextButtonBetweenFrames) {
    KeyedScene scene;
    lf::Canvas& canvas = *scene.focus().GetComponent<lf::Canvas>();
    canvas.Build(1);  // the picture of the frame before
    // One frame is enough to move the focus. The key stays down, since releasing it would take
    // another frame and the picture before the move would no longer be the previous one.
    scene.input().KeyDown(Key::DownArrow);
    scene.harness.Frames(1);
    ASSERT_EQ(scene.Focused(), "DailyRewardButton");
    const std::span<const lf::InterfaceItem> built = canvas.Build(1);
    // A span owns nothing, so the finished picture is copied before Build runs again and may
    // rewrite what the span looks at.
    const std::vector<lf::InterfaceItem> latest(built.begin(), built.end());
    // Half way between the two frames, an edge that was being blended would lie between PlayButton
    // and DailyRewardButton and differ from the finished picture; one that jumped is already equal
    // to it.
    const std::span<const lf::InterfaceItem> between = canvas.Build(0.5f);
    // The loop reads the built rectangles and the canvas's items by the same index, so their
    // counts have to match first.
    ASSERT_EQ(between.size(), canvas.items().size());
    int edges = 0;
    for (std::size_t i = 0; i < between.size(); ++i) {
        if (canvas.items()[i].graphic->gameObject().name() != "Edge") continue;
        ++edges;
        EXPECT_EQ(between[i].screenRect.min, latest[i].screenRect.min);
        EXPECT_EQ(between[i].screenRect.size, latest[i].screenRect.size);
    }
    // Also guards the loop: were no item named Edge, it would compare nothing and pass. Four edges
    // for the frame and four for the outline make 8.
    EXPECT_EQ(edges, 8) << "the four edges of the frame and of its outline";
}

TEST(MenuFocus, InAPanelOnlyItsShownButtonsTakeTheFocusAndClosingItReturnsToPlay) {
    KeyedScene scene;
    UIManager& screens = scene.screens();
    // From PlayButton the three presses go to DailyRewardButton, StoreButton and SettingsButton.
    scene.Press(Key::DownArrow);
    scene.Press(Key::DownArrow);
    scene.Press(Key::LeftArrow);
    ASSERT_EQ(scene.Focused(), "SettingsButton");
    scene.Press(Key::Return);
    scene.harness.Seconds(0.5);
    ASSERT_TRUE(screens.settingsUI->activeSelf());
    EXPECT_TRUE(scene.FocusedOn(screens.soundOnBtn)) << scene.Focused();

    // Pressing the switch hides the button that had the focus and shows its opposite, so the focus
    // has to move to the new one. The pad's South then switches the sound on again, which leaves
    // the ON button shown for the walk down that follows.
    scene.Press(Key::Return);
    EXPECT_TRUE(Tarvo::SoundManager::Instance()->IsSoundOff()) << "Enter pressed the switch";
    EXPECT_TRUE(scene.FocusedOn(screens.soundOffBtn)) << "the focus stays on the switch's new look";
    scene.Press(PadButton::South);
    EXPECT_FALSE(Tarvo::SoundManager::Instance()->IsSoundOff()) << "so did the pad's South";

    scene.Press(Key::DownArrow);
    EXPECT_TRUE(scene.FocusedOn(screens.musicOnBtn)) << "the hidden OFF is passed by";
    scene.Press(Key::DownArrow);
    EXPECT_TRUE(scene.FocusedOn(screens.smoothMotionOnBtn)) << scene.Focused();
    struct Step {
        Key key;
        const char* expected;
    };
    const Step steps[] = {{Key::DownArrow, "RemoveAdsButton"},
                          {Key::DownArrow, "FacebookButton"},
                          {Key::LeftArrow, "RateButton"},
                          {Key::DownArrow, "Close"}};
    for (const Step& step : steps) {
        scene.Press(step.key);
        EXPECT_EQ(scene.Focused(), step.expected) << "after key " << static_cast<int>(step.key);
    }
    scene.Press(Key::Return);
    scene.harness.Seconds(0.5);
    EXPECT_FALSE(screens.settingsUI->activeSelf());
    EXPECT_EQ(scene.Focused(), "PlayButton") << "back on the main action";
    EXPECT_TRUE(scene.focus().shown());

    // The same three arrows reach SettingsButton again only because closing the panel put the
    // focus back on PlayButton.
    scene.Press(Key::DownArrow);
    scene.Press(Key::DownArrow);
    scene.Press(Key::LeftArrow);
    scene.Press(Key::Return);
    scene.harness.Seconds(0.5);
    scene.Press(PadButton::East);
    scene.harness.Seconds(0.5);
    EXPECT_FALSE(screens.settingsUI->activeSelf()) << "the pad's East goes back";
    // With the panel closed there is nothing left to go back from, so this second East is the
    // press that could be taken for a wish to leave the game.
    scene.Press(PadButton::East);
    EXPECT_FALSE(lf::Engine::Current().quitRequested()) << "only the keyboard quits";
}

TEST(MenuFocus, ATapHidesTheFrameAndTheNextArrowEnterOrSpaceOnlyShowsItAgain) {
    KeyedScene scene;
    // Each round needs its own tap, as the key of the round before brought the frame back. Return
    // and Space are the telling ones: with PlayButton focused, either would start a run if it
    // pressed the button as well as showing the frame.
    for (const Key key : {Key::DownArrow, Key::Return, Key::Space}) {
        scene.input().Tap({10, 500});
        scene.harness.Frames(3);
        EXPECT_FALSE(scene.focus().shown());
        scene.Press(key);
        EXPECT_TRUE(scene.focus().shown()) << static_cast<int>(key);
        EXPECT_EQ(scene.Focused(), "PlayButton") << static_cast<int>(key);
        EXPECT_EQ(scene.state(), GameState::Prepare) << "nothing pressed out of sight";
    }
    scene.Press(Key::DownArrow);
    EXPECT_EQ(scene.Focused(), "DailyRewardButton");
}

// However a panel or the garage was opened and closed, the frame is back on the main action
// of the screen under it, in sight, and Enter presses that.
TEST(MenuFocus, ClosingAPanelOrTheGarageFramesPlayOrRestartAgain) {
    KeyedScene scene;
    struct Visit {
        const char* opener;
        const char* closer;
    };
    const Visit visits[] = {
        {"SettingsButton", "Close"}, {"StoreButton", "Close"}, {"CharactersButton", "Back"}};
    // The first pass visits the panels from the start screen, the second from the game-over
    // screen. Enter can start the run between them because the last visit left the frame on
    // PlayButton.
    for (const char* screen : {"PlayButton", "RestartButton"}) {
        // Made a std::string because == on two const char pointers would compare addresses, not
        // letters.
        if (std::string(screen) == "RestartButton") {
            scene.Press(Key::Return);
            ASSERT_EQ(scene.state(), GameState::Playing);
            scene.screens().EndGame();
            scene.harness.Seconds(1.5);
        }
        for (const Visit& visit : visits) {
            ASSERT_TRUE(scene.Tap(visit.opener)) << visit.opener;
            scene.harness.Seconds(0.5);
            ASSERT_TRUE(scene.Tap(visit.closer)) << visit.opener;
            scene.harness.Seconds(0.5);
            EXPECT_EQ(scene.Focused(), screen) << visit.opener;
            EXPECT_TRUE(scene.focus().shown()) << visit.opener;
            // Opened a second time so that the same panel is closed once by its own button and
            // once with Escape.
            ASSERT_TRUE(scene.Tap(visit.opener)) << visit.opener;
            scene.harness.Seconds(0.5);
            scene.Press(Key::Escape);
            scene.harness.Seconds(0.5);
            EXPECT_EQ(scene.Focused(), screen) << visit.opener << ", closed with Escape";
            EXPECT_TRUE(scene.focus().shown()) << visit.opener << ", closed with Escape";
        }
    }
    // Kept for its address alone: a different UIManager afterwards means the scene was started
    // anew.
    UIManager* before = &scene.screens();
    scene.Press(Key::Return);
    scene.harness.Seconds(0.5);
    EXPECT_NE(UIManager::instance(), before) << "Enter pressed RESTART";
}

TEST(MenuFocus, TheGarageFocusesItsActionAndLeavesLeftAndRightToBrowsing) {
    KeyedScene scene;
    scene.screens().ShowCharacterSelectionScene();
    scene.harness.Seconds(0.5);
    EXPECT_EQ(scene.Focused(), "ChooseButton");
    // Down and Up go between ChooseButton and Back. The last Down leaves the focus on Back, so
    // South closes the garage instead of choosing a car.
    scene.Press(Key::DownArrow);
    EXPECT_EQ(scene.Focused(), "Back");
    scene.Press(Key::UpArrow);
    EXPECT_EQ(scene.Focused(), "ChooseButton") << "previous and next are not in the walk";
    scene.Press(Key::DownArrow);
    scene.Press(PadButton::South);
    EXPECT_FALSE(scene.screens().characterSelectionUI->activeSelf());
}

TEST(MenuFocus, ARunHasNoFocusAndTheGameOverScreenFocusesRestart) {
    KeyedScene scene;
    scene.Press(PadButton::South);
    ASSERT_EQ(scene.state(), GameState::Playing) << "the pad's South pressed play";
    EXPECT_EQ(scene.Focused(), "none");
    // With no button focused, West goes to the weapon. The run has no rockets yet, so the message
    // is the sign that a shot was tried.
    scene.Press(PadButton::West);
    EXPECT_EQ(RocketSpawner::Instance()->mainnoammo->text, "No Ammo!") << "West fired";

    scene.screens().EndGame();
    scene.harness.Seconds(1.5);
    EXPECT_EQ(scene.Focused(), "RestartButton");
    UIManager* before = &scene.screens();
    scene.Press(PadButton::South);
    scene.harness.Seconds(0.5);
    EXPECT_NE(UIManager::instance(), before) << "restarted";
    // A restart goes straight into a new run, past the start screen.
    EXPECT_EQ(scene.state(), GameState::Playing);
}

// A pad plugged in while the game runs, read through the desktop's own input as a person's.
TEST(MenuFocus, APadPluggedInPlaysAndChangesLane) {
    KeyedScene scene;
    // Made before the pad, so the pad arrives while this input already exists, as one plugged in
    // during play does.
    lf::DesktopInput desktop(scene.input());
    VirtualPad pad;
    ASSERT_TRUE(pad.plugged());
    // Pump comes before the frame, so what the pad has just done reaches the input that the frame
    // reads.
    const auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            desktop.Pump(lf::Screen::width(), lf::Screen::height(), 1.0f);
            scene.harness.Frames(1);
        }
    };
    frames(2);
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    frames(2);
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    frames(2);
    ASSERT_EQ(scene.state(), GameState::Playing);

    const lf::Transform& vehicle = scene.screens().playerController->transform();
    // The stick is held over for all 30 frames, yet the car ends at x 4, one lane from 0, and not
    // further: a held push counts once.
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0.9f);
    frames(30);
    EXPECT_NEAR(vehicle.position().x, 4, 1e-3) << "the stick's push is one lane";
    // The stick is centred before the D-pad is pressed, so the two do not pull against each other.
    // Held for 30 frames, Left brings the car from 4 back to 0 and not on to the lane beyond.
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    frames(30);
    EXPECT_NEAR(vehicle.position().x, 0, 1e-3);
}

}  // namespace
