/*
 * Pauses and resumes a run of the real scene and checks what stands still, what input is ignored
 * and what is left afterwards. The fixture brings each test into a running game, and the test then
 * makes its own pause through a key, a tap, a pad button or a lost window focus. The harness goes
 * on running frames while game time stands, so a test can wait within a pause and compare before
 * and after. Settings, adverts and quitting are laid over a pause to see that none of them resumes
 * it by accident or leaves it behind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "actors/CoinManager.h"
#include "actors/RocketSpawner.h"
#include "ads/AdManager.h"
#include "platform/ads/AdNetwork.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "player/CameraController.h"
#include "player/PlayerController.h"
#include "run/RunFixture.h"
#include "services/SoundManager.h"
#include "support/TapButton.h"
#include "ui/UIManager.h"

namespace {

using lf::Key;
using lf::Time;
using lf::Vec3;

// The real scene in a run, paused and resumed through keys, taps and the focus.
struct PausedRun : ::testing::Test {
    // Leaves the run going, not paused, whatever the fixture's name suggests.
    PausedRun() {
        // The camera has to be following the run for its place in the snapshot to say anything
        // about a pause.
        lf::Camera::main()->GetComponent<CameraController>()->SetEnabled(true);
        screens().HideTutorial();
        // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return from the function
        // and cannot be used in a constructor.
        EXPECT_TRUE(Tap("PlayButton"));
    }

    // Fetched anew on each call, like the run: quitting loads the scene again and both objects are
    // replaced.
    UIManager& screens() { return *UIManager::instance(); }
    GameManager& run() { return *GameManager::Instance(); }
    lf::Input& input() { return scene.harness.platform().input(); }
    PlayerController& player() { return *screens().playerController; }
    bool PanelShown() { return screens().pauseUI->activeInHierarchy(); }

    // Taps the middle of the named button on screen; false when none is shown.
    bool Tap(const std::string& name) { return lf::testing::TapButton(scene.harness, name); }
    // The game sees the key go down in one frame and come up in the next. The resume test counts
    // on exactly these two frames.
    void Press(Key key) {
        input().KeyDown(key);
        scene.harness.Frames(1);
        input().KeyUp(key);
        scene.harness.Frames(1);
    }
    void Press(lf::PadButton button) {
        input().PadButtonDown(button);
        scene.harness.Frames(1);
        input().PadButtonUp(button);
        scene.harness.Frames(1);
    }
    // A horizontal swipe across the middle, well past the threshold.
    void Swipe(float dx) {
        // The sign of dx gives the direction: 200 to the right takes the car from x 0 to x 4 when
        // the run accepts it.
        const lf::Vec2 centre(lf::Screen::width() * 0.5f, lf::Screen::height() * 0.5f);
        input().Swipe(centre, centre + lf::Vec2(dx, 0), 2);
        scene.harness.Frames(4);
    }

    // As a member it is ready before the constructor's body, which already taps in it. GoogleTest
    // makes a fixture for each test, so no pause or score passes from one test to another.
    runtest::RealScene scene;
};

// What game time moves in a run, all at once.
struct RunSnapshot {
    double time;
    int score;
    Vec3 body;
    float speed;
    Vec3 car;
    lf::Quat coin;
    Vec3 camera;

    // Compares every field exactly, with no tolerance for the floats: in a pause nothing may move
    // at all, not even by a rounding error.
    bool operator==(const RunSnapshot&) const = default;
};

float MusicVolume() {
    return Tarvo::SoundManager::Instance()->bgmSource->volume();
}

// The car and the coin are handed in so that two snapshots look at the same objects, even if
// traffic has come or gone since.
RunSnapshot Snapshot(PlayerController& player, const lf::Transform& car,
                     const lf::Transform& coin) {
    return {Time::time(),
            Tarvo::ScoreManager::Instance()->Score(),
            player.rigid->position(),
            player.currentSpeed,
            car.position(),
            coin.rotation(),
            lf::Camera::main()->transform().position()};
}

TEST_F(PausedRun, PStopsGameTimeAndResumesItWhereItStood) {
    // Gives traffic time to appear; GetChild(0) below needs at least one car.
    scene.harness.Seconds(3);
    ASSERT_GT(scene.activeCars().childCount(), 0);
    const lf::Transform& car = *scene.activeCars().GetChild(0);
    // A coin made for the test: the road may have none on show.
    const lf::Transform& coin =
        lf::Instantiate(*run().goldPrefab, Vec3(0, 1, 0), lf::IdentityRotation()).transform();
    // Taken before the pause, as the pause itself lowers it to 0.3 of this value.
    const float music = MusicVolume();
    Press(Key::P);
    ASSERT_TRUE(run().IsPaused());
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(run().GameState(), GameState::Playing) << "a pause is no state of the run";
    EXPECT_FLOAT_EQ(MusicVolume(), music * 0.3f) << "the music plays lower";
    const RunSnapshot paused = Snapshot(player(), car, coin);

    scene.harness.Seconds(2);
    EXPECT_EQ(Snapshot(player(), car, coin), paused)
        << "no time, score, physics, speed ramp, traffic, coin spin or camera while paused";

    Press(Key::P);
    ASSERT_FALSE(run().IsPaused());
    EXPECT_FALSE(PanelShown());
    EXPECT_FLOAT_EQ(MusicVolume(), music);
    // Press runs two frames. Game time still stands in the one that reads the key and moves in the
    // one that releases it, so it is one frame ahead of the pause, not two.
    EXPECT_NEAR(Time::time(), paused.time + scene.harness.frameTime(), 1e-9)
        << "the resuming frame stood still too; only the next one ran";
    scene.harness.Seconds(1);
    const RunSnapshot resumed = Snapshot(player(), car, coin);
    // The second just run comes on top of that single frame. A larger sum would mean that the two
    // seconds spent paused were caught up afterwards.
    EXPECT_NEAR(resumed.time, paused.time + 1 + scene.harness.frameTime(), 1e-9);
    EXPECT_GE(resumed.score, paused.score + 2);
    EXPECT_GT(resumed.body.z, paused.body.z + 20);
    EXPECT_GT(resumed.speed, paused.speed);
    EXPECT_NE(resumed.car, paused.car);
    EXPECT_NE(resumed.coin, paused.coin);
}

TEST_F(PausedRun, ALostFocusPausesAndOnlyAKeyOrAClickResumes) {
    struct Way {
        const char* name;
        std::function<void()> resume;
    };
    // Each way has to leave the run going, since the next round starts by losing the focus again.
    const Way ways[] = {{"Enter", [this] { Press(Key::Return); }},
                        {"a click on RESUME", [this] { EXPECT_TRUE(Tap("ResumeButton")); }}};
    for (const Way& way : ways) {
        input().LoseFocus();
        scene.harness.Frames(1);
        EXPECT_TRUE(run().IsPaused()) << way.name;
        EXPECT_TRUE(PanelShown()) << way.name;
        input().GainFocus();
        // A full second, so that a resume that came late after the focus returned would show as
        // well.
        scene.harness.Seconds(1);
        EXPECT_TRUE(run().IsPaused()) << way.name << ": the focus back resumes nothing";
        way.resume();
        EXPECT_FALSE(run().IsPaused()) << way.name;
    }
}

TEST_F(PausedRun, NoTouchMadeWhileTheCarCannotBeSteeredChangesLaneNorDoesSpaceFire) {
    // Long enough for a lane change to show, had the tap that started the run been taken for a
    // swipe.
    scene.harness.Seconds(1);
    EXPECT_FLOAT_EQ(player().transform().position().x, 0) << "the tap on PLAY was no swipe";
    Press(Key::P);
    Swipe(200);
    EXPECT_FLOAT_EQ(player().transform().position().x, 0) << "a swipe over the pause panel";
    // The first Space only brings the frame back after the swipe hid it; the second presses
    // RESUME. Neither may reach the weapon, although Space fires in a run.
    Press(Key::Space);
    EXPECT_FALSE(RocketSpawner::Instance()->isWarningAnimating) << "Space fired nothing";
    EXPECT_TRUE(run().IsPaused()) << "the swipe hid the frame: Space showed it";
    Press(Key::Space);
    EXPECT_FALSE(RocketSpawner::Instance()->isWarningAnimating) << "Space fired nothing";
    EXPECT_FALSE(run().IsPaused()) << "it pressed the framed button, RESUME";
    Press(Key::P);

    const lf::Vec2 centre(lf::Screen::width() * 0.5f, lf::Screen::height() * 0.5f);
    // The finger goes down in the pause, P resumes the run, and the finger comes up 200 to the
    // right. The touch is judged by where it began, so the car stays at 0. The second that follows
    // would also bring out a swipe remembered from the pause.
    input().TouchDown(centre);
    Press(Key::P);
    input().TouchUp(centre + lf::Vec2(200, 0));
    scene.harness.Seconds(1);
    EXPECT_FALSE(run().IsPaused());
    EXPECT_FLOAT_EQ(player().transform().position().x, 0) << "begun in the pause, ended after";
    EXPECT_FALSE(Tap("ResumeButton")) << "the panel has gone";

    // The same swipe as before, now accepted: it shows that the zeros above came from the pause
    // and not from a swipe too weak to count.
    Swipe(200);
    scene.harness.Seconds(1);
    EXPECT_FLOAT_EQ(player().transform().position().x, 4) << "the run steers again";
}

TEST_F(PausedRun, ButtonsClickAudiblyHoweverOftenTheyArePressedInAPause) {
    Press(Key::P);
    ASSERT_TRUE(Tap("PauseSettingsButton"));
    // A reference to the live sound, so the count read after the loop is the current one.
    const Tarvo::Sound& click = Tarvo::SoundManager::Instance()->button;
    for (int i = 0; i < 10; ++i) {
        // Off is tried only when no On could be tapped, so each round presses one switch.
        ASSERT_TRUE(Tap("On") || Tap("Off"));  // a switch of the settings
        // Half a second for the click to end. Game time stands meanwhile, so a place that was
        // freed on game time would stay taken and the count would grow with the presses.
        scene.harness.Seconds(0.5);
    }
    EXPECT_LT(click.simultaneousPlayCount, Tarvo::SoundManager::Instance()->maxSimultaneousSounds)
        << "each click frees its place as its sound ends";
}

TEST_F(PausedRun, EscapePausesTheSettingsReturnToThePausePanelAndEscapeResumes) {
    Press(Key::Escape);
    EXPECT_TRUE(run().IsPaused());
    EXPECT_FALSE(lf::Engine::Current().quitRequested()) << "in a run Escape pauses";
    ASSERT_TRUE(Tap("PauseSettingsButton"));
    EXPECT_TRUE(screens().settingsUI->activeSelf());
    // Escape goes back one step at a time: first from the settings to the pause panel, then from
    // the panel to the run. Neither step may ask the game to quit.
    Press(Key::Escape);
    scene.harness.Seconds(0.3);
    EXPECT_FALSE(screens().settingsUI->activeSelf()) << "closes on real time in a paused run";
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(run().IsPaused());
    Press(Key::Escape);
    EXPECT_FALSE(run().IsPaused());
    EXPECT_FALSE(lf::Engine::Current().quitRequested());
}

TEST_F(PausedRun, ThePadsStartPausesAndResumesAndItsEastResumesButNeverPauses) {
    Press(lf::PadButton::Start);
    EXPECT_TRUE(run().IsPaused());
    Press(lf::PadButton::Start);
    EXPECT_FALSE(run().IsPaused());
    // Pressed in a running game, where East has nothing to go back from. After the next Start the
    // same button does resume.
    Press(lf::PadButton::East);
    EXPECT_FALSE(run().IsPaused()) << "a back button pressed once too often";
    Press(lf::PadButton::Start);
    Press(lf::PadButton::East);
    EXPECT_FALSE(run().IsPaused());
}

TEST_F(PausedRun, AnAdvertThatOpensAndClosesLeavesThePlayersPauseAndTheirPauseLeavesTheAdvert) {
    lf::ads::AdNetwork& network = scene.harness.platform().ads();
    network.settings().viewer = lf::ads::AdViewer::Person;
    // Waited for before the pause, so that an advert is there to show when it is asked for.
    scene.harness.Seconds(6);  // every format loaded
    Press(Key::P);
    const double paused = Time::time();
    AdManager::Instance()->Show_Admob_Interstitial();
    ASSERT_TRUE(network.IsOpen());
    scene.harness.Frames(90);
    network.OnBack();
    scene.harness.Seconds(1);
    EXPECT_FALSE(network.IsOpen());
    EXPECT_TRUE(run().IsPaused()) << "the advert's close resumes nothing";
    EXPECT_TRUE(PanelShown());
    // Compared exactly: neither opening nor closing the advert may let a single frame of game time
    // through.
    EXPECT_EQ(Time::time(), paused);

    Press(Key::P);
    AdManager::Instance()->Show_Admob_Interstitial();
    scene.harness.Seconds(1);
    ASSERT_TRUE(network.IsOpen());
    // The focus is lost while the advert covers a running game. The advert stays open, and the
    // pause shows once it has closed.
    input().LoseFocus();
    scene.harness.Frames(90);
    EXPECT_TRUE(network.IsOpen()) << "a lost focus leaves the advert alone";
    network.OnBack();
    scene.harness.Frames(2);
    EXPECT_TRUE(run().IsPaused()) << "and pauses the run the advert gives back";
}

TEST_F(PausedRun, QuitOnThePausePanelEndsTheRunAtTheStartScreenWithTheCoinsKept) {
    // Makes sure that there are coins to lose, so an empty balance cannot pass for a kept one.
    Tarvo::CoinManager::Instance()->AddCoins(7);
    const int coins = Tarvo::CoinManager::Instance()->Coins();
    const int games = GameManager::GameCount();
    const UIManager* before = &screens();
    // Read before P, because the pause would give the lowered volume.
    const float music = MusicVolume();
    Press(Key::P);
    ASSERT_TRUE(Tap("QuitButton"));
    ASSERT_NE(&screens(), before) << "the scene was loaded again";
    EXPECT_EQ(run().GameState(), GameState::Prepare);
    EXPECT_TRUE(screens().playBtn->activeSelf()) << "the start screen";
    EXPECT_FALSE(run().IsPaused());
    // The scale and the volume are checked after the reload because the pause changed the run's
    // time and music, and the new scene must not start with either still held down.
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(MusicVolume(), music);
    EXPECT_EQ(Tarvo::CoinManager::Instance()->Coins(), coins);
    // Read from the preferences as well, so the coins are known to be stored and not merely held
    // in memory.
    EXPECT_EQ(lf::Preferences::GetInt("TARVO_COINS"), coins);
    EXPECT_EQ(GameManager::GameCount(), games + 1) << "the run ended as a game over does";
    // A game-over screen appears some time after a run ends, so the start screen is looked at
    // again once that time has passed.
    scene.harness.Seconds(2);
    EXPECT_EQ(run().GameState(), GameState::Prepare);
    EXPECT_TRUE(screens().playBtn->activeSelf()) << "no game-over screen comes after";
}

}  // namespace
