/*
 * Plays the real scene through taps, keys and simulated frames, and checks what the screens show
 * and which state the game is in, from the tutorial and a run to the garage, the daily reward and
 * the adverts. PlayedScene adds the gestures to the scene fixture, and the tests reach the game's
 * managers through their singletons. Time advances through the harness, so a check sees the effect
 * of an action only after enough frames or seconds have been run. Tap already runs a few frames
 * after its tap, while a raw tap on the input needs them run by the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/CoinManager.h"
#include "actors/RocketSpawner.h"
#include "characters/Character.h"
#include "characters/CharacterManager.h"
#include "characters/CharacterProgressManager.h"
#include "characters/CharacterScroller.h"
#include "content/Tuning.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/DesktopInput.h"
#include "platform/input/Input.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/CameraController.h"
#include "player/PlayerController.h"
#include "run/RunFixture.h"
#include "support/TapButton.h"
#include "ui/UIManager.h"

namespace {

using lf::GameObject;
using runtest::RealScene;

// The real scene with its camera following the vehicle, played through taps and keys as a
// person would.
struct PlayedScene : RealScene {
    // First leaves the tutorial up. Later hides it, because it stands in front of the start
    // screen's buttons and would take the taps meant for them.
    enum class Launch { First, Later };

    explicit PlayedScene(Launch launch = Launch::Later) {
        lf::Camera::main()->GetComponent<CameraController>()->SetEnabled(true);
        if (launch == Launch::Later) screens().HideTutorial();
    }

    // Looked up on each call, because a restart loads the scene again and brings a new manager. A
    // reference kept across a restart would still mean the old one.
    UIManager& screens() { return *UIManager::instance(); }
    lf::Input& input() { return harness.platform().input(); }
    GameState state() { return GameManager::Instance()->GameState(); }

    // Taps the middle of the named button on screen; false when none is shown.
    bool Tap(const std::string& name) { return lf::testing::TapButton(harness, name); }
    // One frame runs with the key down and one after its release, so the game sees both, and a
    // second Press of the same key counts as a new one.
    void Press(lf::Key key) {
        input().KeyDown(key);
        harness.Frames(1);
        input().KeyUp(key);
        harness.Frames(1);
    }
    // Drives on until the run ends, for at most `seconds`.
    bool DriveUntilTheCrash(double seconds) {
        // The deadline is in game time, not wall-clock time. The state is checked after each
        // single frame, so on true the crash is at most one frame old, and a run that outlasts the
        // limit gives false instead of hanging the test.
        for (double end = lf::Time::time() + seconds; lf::Time::time() < end;) {
            harness.Frames(1);
            if (state() == GameState::GameOver) return true;
        }
        return false;
    }
};

// Whether two rectangles on the screen share any area.
bool Overlap(const lf::Rect& a, const lf::Rect& b) {
    // The comparisons are strict, so rectangles that merely touch do not overlap: spans of 0 to 10
    // and 10 to 20 fail on 10 < 10.
    return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

lf::Rect ScreenRectOf(const lf::Component& part) {
    return part.GetComponent<lf::RectTransform>()->screenRect();
}

// A first launch teaches every control, then what rockets, coins and cards are for, one page
// at a time; the last page's button closes it.
TEST(InterfaceFlow, TheTutorialWalksThroughItsPagesInOrder) {
    PlayedScene scene(PlayedScene::Launch::First);
    UIManager& screens = scene.screens();
    const std::vector<lf::Ref<GameObject>> pages{screens.swipeLR, screens.swipeUp,
                                                 screens.rocketsPage, screens.cardsPage};
    const std::vector<std::vector<std::string>> words{{"LEFT", "RIGHT", "A / D"},
                                                      {"UP", "boost", "W", "pauses"},
                                                      {"rocket", "FIRE", "SPACE", "coins"},
                                                      {"cards", "coins", "CARS", "25 points"}};
    for (std::size_t shown = 0; shown < pages.size(); ++shown) {
        ASSERT_TRUE(screens.tutorial->activeSelf()) << "page " << shown;
        // Goes over all four pages for each one shown, so a page left open behind the current one
        // is caught too.
        for (std::size_t page = 0; page < pages.size(); ++page) {
            EXPECT_EQ(pages[page]->activeSelf(), page == shown) << page << " with " << shown;
        }
        // The labels are joined with a space after each, so a word may stand in whichever label of
        // the page holds it.
        std::string text;
        for (const lf::Text* label : pages[shown]->GetComponentsInChildren<lf::Text>()) {
            text += label->text + " ";
        }
        for (const std::string& word : words[shown]) {
            EXPECT_NE(text.find(word), std::string::npos) << word << " on page " << shown;
        }
        ASSERT_TRUE(scene.Tap("Next"));
    }
    EXPECT_FALSE(screens.tutorial->activeSelf());
    // The tutorial was closed from its last page, so showing it again has to bring back the first
    // page and also hide that last one.
    screens.ShowTutorial();
    EXPECT_TRUE(screens.swipeLR->activeSelf()) << "shown again, it starts over";
    EXPECT_FALSE(screens.cardsPage->activeSelf());
}

TEST(InterfaceFlow, TapsPlayACrashAndARestartThroughTheScreens) {
    PlayedScene scene(PlayedScene::Launch::First);
    UIManager* screens = &scene.screens();
    EXPECT_TRUE(screens->tutorial->activeSelf()) << "a first launch explains the swipes";
    // Tap returns true once it has found the button and tapped its middle. Whether the tap got
    // through to it shows only in the state, which is why the next line checks that.
    ASSERT_TRUE(scene.Tap("PlayButton"));
    EXPECT_EQ(scene.state(), GameState::Prepare) << "the tutorial is in front of the play button";
    for (int page = 0; page < 4; ++page) ASSERT_TRUE(scene.Tap("Next")) << "page " << page;
    EXPECT_FALSE(screens->tutorial->activeSelf());

    ASSERT_TRUE(scene.Tap("PlayButton"));
    EXPECT_EQ(scene.state(), GameState::Playing);
    EXPECT_TRUE(screens->velocityBoard->activeSelf());
    EXPECT_FALSE(screens->playBtn->activeSelf());
    // Taken once the run has begun, so the difference at the game over is what the run itself
    // brought in.
    const int balance = Tarvo::CoinManager::Instance()->Coins();
    // A full booster bar: the car swaps, and the game over gives the next car a card.
    for (int point = 0; point < content::tuning::kPointsPerBoosterFill; ++point) {
        // Added one by one, so the score passes through each value on the way to the fill instead
        // of jumping to it.
        Tarvo::ScoreManager::Instance()->AddScore(1);
    }

    ASSERT_TRUE(scene.DriveUntilTheCrash(240));
    const int score = Tarvo::ScoreManager::Instance()->Score();
    EXPECT_GT(score, 0);
    // The two waits lie on either side of the 1.2 s after which the button is due: at 1.1 s it
    // must be absent, at 1.3 s present.
    scene.harness.Seconds(1.1);
    EXPECT_FALSE(screens->restartBtn->activeSelf()) << "not before 1.2 s";
    scene.harness.Seconds(0.2);
    EXPECT_TRUE(screens->restartBtn->activeSelf());
    EXPECT_EQ(screens->score->text, std::to_string(score));
    EXPECT_EQ(screens->bestScore->text, std::to_string(score));
    // The cast drops the fraction, so a top speed of 30.9 is expected to read 30.
    EXPECT_EQ(screens->velocityText->text, std::to_string(static_cast<int>(screens->topSpeed())));
    EXPECT_EQ(screens->runCoinsText->text,
              std::to_string(Tarvo::CoinManager::Instance()->Coins() - balance));
    // The run drives on after the bar's first fill and may fill it again before its crash; the
    // first car reached gets a card for each fill.
    const int fills = score / content::tuning::kPointsPerBoosterFill;
    // The division keeps whole fills only: if a fill took 10 points, a score of 25 would give 2.
    // The points added by hand make one fill by themselves, so less than 1 means that some were
    // lost.
    ASSERT_GE(fills, 1);
    EXPECT_EQ(screens->boosterCountText1->text, "x " + std::to_string(fills));
    EXPECT_EQ(screens->BOOSTERMESSAGE->text,
              "You have earned " + std::to_string(fills) + " cards.");
    // The text may go on after the count, so only its beginning is compared.
    EXPECT_TRUE(screens->cardsForCarsText->text.starts_with("Dart +" + std::to_string(fills)))
        << screens->cardsForCarsText->text;
    ASSERT_TRUE(screens->shareUI->activeSelf()) << "the crash picture is offered";

    // All that the screen reports, and its buttons, in sight together: the header's and the
    // HUD's figures that it keeps, and its own parts, of which none covers another nor those.
    const lf::Transform& restart = screens->restartBtn->transform();
    const lf::Transform& menu = screens->menuButtons->transform();
    const std::vector<const lf::Transform*> kept = {
        &screens->score->transform(), &screens->bestScore->transform(),
        &screens->velocityText->transform(), &screens->velocityNote->transform()};
    std::vector<const lf::Transform*> own = {restart.Find("GameOver"),
                                             restart.Find("RestartButton"),
                                             &screens->newBestScore->transform(),
                                             &screens->runCoins->transform(),
                                             &screens->finalCard->transform(),
                                             &screens->BOOSTERMESSAGE->transform(),
                                             &screens->cardsForCarsText->transform(),
                                             &screens->shopvisit->transform(),
                                             menu.Find("SettingsButton"),
                                             menu.Find("StoreButton"),
                                             menu.Find("CharactersButton"),
                                             &screens->shareUI->transform()};
    // Listed only when shown, because the loop below requires each entry to be active.
    if (screens->revive->activeSelf()) own.push_back(&screens->revive->transform());
    const lf::Rect screen{
        {0, 0},
        {static_cast<float>(lf::Screen::width()), static_cast<float>(lf::Screen::height())}};
    std::vector<const lf::Transform*> all = kept;
    all.insert(all.end(), own.begin(), own.end());
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Several entries come from a lookup by name. A null one has to stop the test here, before
        // the next line dereferences it.
        ASSERT_NE(all[i], nullptr) << i;
        const lf::GameObject& object = all[i]->gameObject();
        EXPECT_TRUE(object.activeInHierarchy()) << object.name();
        const lf::Rect place = ScreenRectOf(*all[i]);
        EXPECT_TRUE(place.min.x >= screen.min.x && place.min.y >= screen.min.y &&
                    place.max().x <= screen.max().x && place.max().y <= screen.max().y)
            << object.name() << " lies on the screen";
        // Compares each pair once and leaves out the pairs within the four kept figures: for i =
        // 0, j starts at 4, and for i = 6 it starts at 7.
        for (std::size_t j = std::max(i + 1, kept.size()); j < all.size(); ++j) {
            EXPECT_FALSE(Overlap(place, ScreenRectOf(*all[j])))
                << object.name() << " and " << all[j]->gameObject().name();
        }
    }

    ASSERT_TRUE(scene.Tap("RestartButton"));
    scene.harness.Seconds(0.3);
    // The old pointer is only compared here, not followed. It has to be replaced by the new
    // scene's manager before the checks that come next.
    ASSERT_NE(UIManager::instance(), screens) << "the scene was loaded again";
    screens = &scene.screens();
    EXPECT_EQ(scene.state(), GameState::Playing) << "straight into the new run";
    EXPECT_TRUE(screens->velocityBoard->activeSelf()) << "with the HUD, not the start screen";
    EXPECT_FALSE(screens->playBtn->activeSelf());
    EXPECT_FALSE(screens->tutorial->activeSelf());
    // The new run has already been driving for a moment, so it may have scored its first point: 0
    // and 1 both pass.
    EXPECT_LE(Tarvo::ScoreManager::Instance()->Score(), 1);
    EXPECT_EQ(screens->score->text, std::to_string(Tarvo::ScoreManager::Instance()->Score()))
        << "the new run does not start on the last run's score";
    EXPECT_EQ(Tarvo::ScoreManager::Instance()->HighScore(), score) << "the best is kept";
    EXPECT_EQ(screens->bestScore->text, std::to_string(score));
}

// The coins paid in while the run plays, a revival's included; none paid between runs.
TEST(InterfaceFlow, TheGameOverScreenCountsTheCoinsOfTheRunAndItsRevival) {
    PlayedScene scene;
    // With the controller gone, RevivePlayer below brings the run back at once, which the state
    // check right after it relies on.
    scene.RemoveAdvertController();
    UIManager& screens = scene.screens();
    Tarvo::CoinManager& wallet = *Tarvo::CoinManager::Instance();
    wallet.AddCoins(40);  // a daily reward before the run
    ASSERT_TRUE(scene.Tap("PlayButton"));
    wallet.AddCoins(7);
    // Ended by a direct call instead of a crash, so the test need not drive on and the run's coins
    // are those added here.
    screens.EndGame();
    wallet.AddCoins(50);  // and one on the game-over screen
    // Goes past the 1.2 s that the game-over screen takes to show its restart button.
    scene.harness.Seconds(1.3);
    EXPECT_EQ(screens.runCoinsText->text, "7");
    EXPECT_FALSE(screens.cardsForCarsText->gameObject().activeSelf()) << "no card, no car";

    GameManager::Instance()->RevivePlayer();  // no advert to watch
    ASSERT_EQ(scene.state(), GameState::Playing);
    EXPECT_FALSE(screens.runCoins->activeInHierarchy());
    wallet.AddCoins(5);
    screens.EndGame();
    scene.harness.Seconds(1.3);
    // The 7 from before the game over and the 5 after the revival. The 50 paid between them stays
    // out, and so do the 40 from before the run.
    EXPECT_EQ(screens.runCoinsText->text, "12");
}

// Gives the middle of the first button with that name. A missing one records a failure and yields
// a default point, because a fatal assertion cannot be used in a function that returns a value.
lf::Vec2 CentreOf(const std::string& name) {
    for (lf::Button* button : lf::World::Current().FindObjectsOfType<lf::Button>(false)) {
        if (button->gameObject().name() == name) return ScreenRectOf(*button).center();
    }
    ADD_FAILURE() << "no button " << name;
    return {};
}

// A tap meant for FIRE, landing as the game-over screen puts CARS there, opens no garage; a
// tap on CARS a moment later does.
TEST(InterfaceFlow, ATapMeantForFireOpensNoGarageAsCarsAppearsUnderIt) {
    PlayedScene scene;
    UIManager& screens = scene.screens();
    ASSERT_TRUE(scene.Tap("PlayButton"));
    // Noted while the run is still on, because the later taps must go to the place where FIRE was,
    // whatever stands there by then.
    const lf::Vec2 fire = CentreOf("FireButton");
    ASSERT_TRUE(scene.DriveUntilTheCrash(240));
    while (!screens.restartBtn->activeSelf()) scene.harness.Frames(1);
    // A rectangle of 1 by 1 at the tapped point turns Overlap into the question whether the button
    // covers that point.
    ASSERT_TRUE(Overlap(ScreenRectOf(*screens.menuButtons->transform().Find("CharactersButton")),
                        {fire, {1, 1}}))
        << "CARS stands where FIRE was";
    for (int tap = 0; tap < 3; ++tap) {
        // A raw tap, because Tap would first wait for the button to settle, and the time before
        // that is what is being tested. The three rounds take nine frames from the moment the
        // button appears.
        scene.input().Tap(fire);
        scene.harness.Frames(3);
    }
    EXPECT_FALSE(screens.characterSelectionUI->activeSelf()) << "the taps were meant for FIRE";
    // Lets the button settle, so that the same tap in the same place now counts.
    scene.harness.Seconds(0.2);
    scene.input().Tap(fire);
    scene.harness.Frames(3);
    EXPECT_TRUE(screens.characterSelectionUI->activeSelf()) << "CARS, once in sight, opens it";
}

// BACK tapped twice: the second tap lands on STORE, which has just come back under it.
TEST(InterfaceFlow, ASecondTapOnTheGaragesBackOpensNoStore) {
    PlayedScene scene;
    UIManager& screens = scene.screens();
    ASSERT_TRUE(scene.Tap("CharactersButton"));
    // Gives BACK time to settle, since the raw tap below does not wait for it.
    scene.harness.Seconds(0.5);
    const lf::Vec2 back = CentreOf("Back");
    // Without this overlap the second tap would land beside STORE, and the last check would pass
    // without having tested anything.
    ASSERT_TRUE(Overlap(ScreenRectOf(*screens.menuButtons->transform().Find("StoreButton")),
                        {back, {1, 1}}))
        << "STORE stands where BACK is";
    scene.input().Tap(back);
    scene.harness.Frames(3);
    ASSERT_FALSE(screens.characterSelectionUI->activeSelf());
    // Comes only three frames after the first tap, while STORE has just reappeared and should not
    // take it yet.
    scene.input().Tap(back);
    scene.harness.Frames(3);
    EXPECT_FALSE(screens.storeUI->activeSelf());
}

TEST(InterfaceFlow, AMaxSpeedBannerRaisedAtTheCrashStaysOffTheGameOverScreen) {
    PlayedScene scene;
    UIManager& screens = scene.screens();
    ASSERT_TRUE(scene.Tap("PlayButton"));
    ASSERT_TRUE(scene.DriveUntilTheCrash(240));
    // Called directly with the game's full speed, so the banner is certain to start right at the
    // crash, wherever the run's own ramp had got to.
    screens.UpdateMaxSpeedSlider(GameManager::Instance()->playerSpeed);
    ASSERT_TRUE(screens.boostText->activeSelf()) << "the banner's 4 s have begun";
    // Lies after the 1.2 s of the restart button and well within the banner's 4 s, so both are due
    // at the same time.
    scene.harness.Seconds(1.3);
    ASSERT_TRUE(screens.restartBtn->activeSelf());
    // activeSelf is the object's own switch, while activeInHierarchy also needs its parents to be
    // active. The running timer keeps the first true, and a hidden parent makes the second false.
    EXPECT_TRUE(screens.boostText->activeSelf()) << "its own timer still runs";
    EXPECT_FALSE(screens.boostText->activeInHierarchy()) << "but not over GAME OVER";
}

TEST(InterfaceFlow, EscapeOnTheStartScreenQuits) {
    PlayedScene scene;
    scene.Press(lf::Key::Escape);
    EXPECT_TRUE(lf::Engine::Current().quitRequested()) << "Escape with no panel open quits";
}

TEST(InterfaceFlow, EscapeClosesTheOpenPanelAndEnterAndSpacePressButtons) {
    PlayedScene scene;
    UIManager& screens = scene.screens();
    // Each round has to leave the start screen clear again, or the next menu button would be
    // covered when it is tapped.
    for (const char* menu : {"SettingsButton", "StoreButton", "CharactersButton"}) {
        ASSERT_TRUE(scene.Tap(menu)) << menu;
        scene.Press(lf::Key::Escape);
        scene.harness.Seconds(0.3);
        EXPECT_FALSE(screens.settingsUI->activeSelf()) << menu;
        EXPECT_FALSE(screens.storeUI->activeSelf()) << menu;
        EXPECT_FALSE(screens.characterSelectionUI->activeSelf()) << menu;
        EXPECT_TRUE(screens.mainCanvas->activeSelf()) << menu;
        // On the bare start screen the same key quits, so the press that closes a panel must not
        // count as a quit as well.
        EXPECT_FALSE(lf::Engine::Current().quitRequested()) << menu;
    }
    scene.Press(lf::Key::Return);
    EXPECT_EQ(scene.state(), GameState::Playing) << "Enter presses play";
    scene.Press(lf::Key::Space);
    // This run has no rockets yet, so the fire button answers with its warning, and that is how
    // the key press becomes visible to the test.
    EXPECT_TRUE(RocketSpawner::Instance()->isWarningAnimating) << "Space pressed the fire button";
    EXPECT_EQ(RocketSpawner::Instance()->mainnoammo->text, "No Ammo!");
}

TEST(InterfaceFlow, TheStoreListsItsCoinPacks) {
    PlayedScene scene;
    ASSERT_TRUE(scene.Tap("StoreButton"));
    EXPECT_EQ(scene.screens().storeUI->transform().Find("Card/ProductList")->childCount(), 3);
}

TEST(InterfaceFlow, AFullBoosterBarSwapsTheCarInARealRun) {
    PlayedScene scene;
    ASSERT_TRUE(scene.Tap("PlayButton"));
    for (int point = 0; point < scene.screens().maxScoreForSlider; ++point) {
        Tarvo::ScoreManager::Instance()->AddScore(1);
    }
    scene.harness.Seconds(1);
    // The log line is matched as text, so rewording it breaks this test. The count must be exactly
    // one: a bar that reacted twice to the same fill would give 2.
    EXPECT_EQ(scene.harness.log().Count("🔄 GameEvents.HandleSwitchCharacter(1) called"), 1u);
    EXPECT_EQ(scene.screens().boosterCountText->text, "x 1");
}

// Enough coins and cards for character 1, which a swap has made available.
void PrepareCharacterOne() {
    Tarvo::CoinManager::Instance()->AddCoins(400);
    // Three cards are the full number for character 1, as the 1/3 in a log line checked further
    // down shows. Setting the field directly saves playing the runs that would earn them.
    CharacterProgressManager::Instance()->characters[1].cardsAchieved = 3;
    CharacterManager::AddToUnlockedList(1);
}

// Reads the number from the copy that the scroller is showing, so it tells what is on display and
// not which character is saved as chosen.
int ShownCharacter() {
    const GameObject* copy = CharacterScroller::Instance()->current();
    return copy->GetComponent<Character>()->characterSequenceNumber;
}

TEST(InterfaceFlow, TheGarageIsBrowsedBoughtFromAndChosenFromWithKeysAndTheRunDrivesTheChoice) {
    PlayedScene scene;
    PrepareCharacterOne();
    ASSERT_TRUE(scene.Tap("CharactersButton"));
    EXPECT_EQ(ShownCharacter(), 0);
    scene.Press(lf::Key::RightArrow);
    EXPECT_EQ(ShownCharacter(), 1);
    scene.Press(lf::Key::RightArrow);
    // The step is refused outright: the display stays on 1 and does not wrap round to 0.
    EXPECT_EQ(ShownCharacter(), 1) << "character 2 is not available";
    scene.Press(lf::Key::LeftArrow);
    EXPECT_EQ(ShownCharacter(), 0);
    ASSERT_TRUE(scene.Tap("NextCharacter"));
    scene.harness.Seconds(0.5);
    EXPECT_EQ(ShownCharacter(), 1);

    const int price = CharacterScroller::Instance()->current()->GetComponent<Character>()->price;
    // After a tap, the first Enter only brings back the frame that marks the selected button, and
    // the second one presses that button. The coins therefore stay at 400 until the second press.
    scene.Press(lf::Key::Return);
    EXPECT_EQ(Tarvo::CoinManager::Instance()->Coins(), 400) << "the tap hid the frame: shown";
    scene.Press(lf::Key::Return);
    EXPECT_EQ(Tarvo::CoinManager::Instance()->Coins(), 400 - price) << "Enter pressed buy";
    EXPECT_EQ(CharacterManager::Instance()->SavedCharacterIndex(), 0) << "buying never selects";
    // With the character bought, the same key now presses choose. Only this step saves the index,
    // which was still 0 after the purchase.
    scene.Press(lf::Key::Return);
    EXPECT_EQ(lf::Preferences::GetInt("TARVO_CURRENT_CHARACTER"), 1) << "Enter pressed choose";
    scene.Press(lf::Key::Escape);
    EXPECT_FALSE(scene.screens().characterSelectionUI->activeSelf());

    ASSERT_TRUE(scene.Tap("PlayButton"));
    const lf::Transform& vehicle = scene.screens().playerController->transform();
    // Exactly one child, so the default car has not been left under the vehicle next to the chosen
    // one.
    ASSERT_EQ(vehicle.childCount(), 1);
    EXPECT_EQ(vehicle.GetChild(0)->gameObject().name(), "Dart(Clone)");
}

TEST(InterfaceFlow, TheArrowKeysSwipesDoNothingOnTheSelectionScreen) {
    PlayedScene scene;
    // Makes character 1 available and affordable, so a swipe that got through would have somewhere
    // to go and a purchase would show in the coins.
    PrepareCharacterOne();
    ASSERT_TRUE(scene.Tap("CharactersButton"));
    const lf::Vec2 centre(lf::Screen::width() * 0.5f, lf::Screen::height() * 0.5f);
    // Built from the desktop input's own constants, so these swipes keep matching those that its
    // arrow keys make if the constants change.
    const float reach = lf::Screen::width() * lf::DesktopInput::kKeySwipeShare;
    for (float direction : {1.0f, -1.0f}) {
        scene.input().Swipe(centre, centre + lf::Vec2(direction * reach, 0),
                            lf::DesktopInput::kKeySwipeFrames);
        scene.harness.Frames(4);
    }
    EXPECT_EQ(ShownCharacter(), 0);
    EXPECT_TRUE(scene.screens().characterSelectionUI->activeSelf());
    EXPECT_EQ(scene.state(), GameState::Prepare);
    EXPECT_EQ(Tarvo::CoinManager::Instance()->Coins(), 400);
    EXPECT_EQ(scene.harness.log().Count("Replace Mesh here"), 0u);
}

TEST(InterfaceFlow, TheGameOverOfARunWithAFullBoosterBarAddsCards) {
    PlayedScene scene;
    ASSERT_TRUE(scene.Tap("PlayButton"));
    for (int point = 0; point < scene.screens().maxScoreForSlider; ++point) {
        Tarvo::ScoreManager::Instance()->AddScore(1);
    }
    // Gives the swap time to happen before the run is ended.
    scene.harness.Seconds(1);
    scene.screens().EndGame();
    // The first of three cards. It is checked in the log and in the preferences, so a card that
    // was counted but not saved fails the test.
    EXPECT_TRUE(scene.harness.log().Contains("✅ Card added to character 1: 1/3"));
    EXPECT_EQ(lf::Preferences::GetInt("Char_1_CardsAchieved"), 1);
}

}  // namespace

TEST(InterfaceFlow, TheStartScreenOffersTheRewardAndItsCoinsReachTheHeader) {
    PlayedScene scene;
    UIManager& screens = scene.screens();
    scene.harness.Frames(2);
    ASSERT_TRUE(screens.dailyRewardBtn->activeSelf()) << "a first launch has a reward due";
    EXPECT_EQ(screens.dailyRewardBtnText->text, "GRAB YOUR REWARD!");
    const int before = Tarvo::CoinManager::Instance()->Coins();
    ASSERT_TRUE(scene.Tap("DailyRewardButton"));
    EXPECT_TRUE(screens.rewardUI->activeSelf());
    // The result is ignored, because Tap also returns true for a covered button. The state below
    // tells whether the tap got through the panel.
    scene.Tap("PlayButton");
    EXPECT_EQ(scene.state(), GameState::Prepare) << "the panel is in front of the start screen";
    // Gives the reward time to be paid out and to reach the header before the amounts are
    // compared.
    scene.harness.Seconds(8);
    const int paid = Tarvo::CoinManager::Instance()->Coins() - before;
    // The amount is not fixed: multiples of 5 from 20 to 50 pass, so 35 does and 33 does not.
    EXPECT_TRUE(paid >= 20 && paid <= 50 && paid % 5 == 0) << paid;
    EXPECT_EQ(screens.coinText->text, std::to_string(before + paid));
    ASSERT_TRUE(scene.Tap("Close"));
    EXPECT_FALSE(screens.rewardUI->activeSelf());
    EXPECT_FALSE(screens.dailyRewardBtn->activeSelf()) << "the next one is hours away";
}

namespace {

TEST(InterfaceFlow, ACrashBringsTheInterstitialThenTheReviveButtonRevivesThroughItsAdvert) {
    PlayedScene scene;
    lf::ads::AdNetwork& network = scene.harness.platform().ads();
    // Leaves closing the adverts to the test, which does so itself with OnBack and Close.
    network.settings().viewer = lf::ads::AdViewer::Person;
    ASSERT_TRUE(scene.Tap("PlayButton"));
    ASSERT_TRUE(scene.DriveUntilTheCrash(240));
    const int score = Tarvo::ScoreManager::Instance()->Score();
    const double crashed = lf::Time::time();
    while (!network.IsOpen() && lf::Time::time() < crashed + 3) scene.harness.Frames(1);
    ASSERT_EQ(network.showingFormat(), lf::ads::FullScreenFormat::Interstitial);
    // The interstitial is due 2 s after the crash. The tolerance is there because time advances in
    // whole frames.
    EXPECT_NEAR(lf::Time::time() - crashed, 2, 0.15);
    scene.harness.Frames(90);
    network.OnBack();  // the desktop's Escape
    EXPECT_FALSE(network.IsOpen());
    scene.harness.Seconds(0.5);
    EXPECT_TRUE(scene.screens().revive->activeSelf());

    ASSERT_TRUE(scene.Tap("ReviveButton"));
    ASSERT_EQ(network.showingFormat(), lf::ads::FullScreenFormat::Rewarded);
    scene.harness.Frames(160);  // the countdown's five seconds, and a little more
    network.Close();
    scene.harness.Frames(1);
    EXPECT_EQ(scene.state(), GameState::Playing);
    // A revival carries the same run on, so the score neither starts again nor grows in the single
    // frame since the advert closed.
    EXPECT_EQ(Tarvo::ScoreManager::Instance()->Score(), score);
}

// The revival's vehicle ramps up from the start speed again: nothing may claim top speed.
TEST(InterfaceFlow, ARevivedRunStartsWithoutTheMaxSpeedBanner) {
    PlayedScene scene;
    UIManager& screens = scene.screens();
    ASSERT_TRUE(scene.Tap("PlayButton"));
    ASSERT_TRUE(scene.DriveUntilTheCrash(240));
    scene.harness.Seconds(8);  // the interstitial watched to its end
    ASSERT_TRUE(scene.Tap("ReviveButton"));
    // Stops after 600 frames at the latest, so a revival that does not come is reported by the
    // assertion below instead of hanging the test.
    for (int frame = 0; frame < 600 && scene.state() != GameState::Playing; ++frame) {
        scene.harness.Frames(1);
    }
    ASSERT_EQ(scene.state(), GameState::Playing);
    scene.harness.Frames(2);
    // Two frames into the revived run the ramp has hardly begun, so the speed must still be close
    // to where it starts.
    EXPECT_LT(screens.playerController->currentSpeed, 31);
    EXPECT_FALSE(screens.boostText->activeInHierarchy()) << "MAX SPEED! at the start speed";
}

// REVIVE tapped as soon as the game-over screen shows, before the crash's interstitial.
struct EarlyRevival {
    // Making one plays the scene up to the revived run. The checks are EXPECT because GoogleTest's
    // fatal assertions cannot be used in a constructor.
    explicit EarlyRevival(PlayedScene& scene) : scene(scene) {
        scene.harness.platform().ads().settings().viewer = lf::ads::AdViewer::WatchToEnd;
        EXPECT_TRUE(scene.Tap("PlayButton"));
        EXPECT_TRUE(scene.DriveUntilTheCrash(240));
        // Falls between the restart button's 1.2 s and the 2 s at which the crash's interstitial
        // is due, so REVIVE is tapped before that advert.
        scene.harness.Seconds(1.3);
        EXPECT_TRUE(scene.screens().newBestScore->activeInHierarchy()) << "the first run's best";
        EXPECT_TRUE(scene.Tap("ReviveButton"));
        for (int frame = 0; frame < 600 && scene.state() != GameState::Playing; ++frame) {
            scene.harness.Frames(1);
        }
        EXPECT_EQ(scene.state(), GameState::Playing);
    }
    // Held by reference, so the scene has to be made first and outlive this object.
    PlayedScene& scene;
};

TEST(InterfaceFlow, ARunRevivedBeforeItsCrashsInterstitialShowsNoInterstitial) {
    PlayedScene scene;
    EarlyRevival revival(scene);
    lf::ads::AdNetwork& network = scene.harness.platform().ads();
    bool interstitial = false;
    // Five seconds reach well past the moment at which the first crash's interstitial would have
    // opened.
    for (double end = lf::Time::time() + 5; lf::Time::time() < end;) {
        scene.harness.Frames(1);
        interstitial =
            interstitial || network.showingFormat() == lf::ads::FullScreenFormat::Interstitial;
        // A crash of the revived run may bring an interstitial of its own, so the watch ends
        // there.
        if (scene.state() != GameState::Playing) break;
    }
    EXPECT_FALSE(interstitial) << "the crash it came from is over";
}

// The new best belongs to the game-over screen, and a revived run ramps up from the start speed
// again: its banner waits until it is at top speed, the crash that cuts its ramp short included.
TEST(InterfaceFlow, ARevivedRunShowsNeitherTheNewBestBadgeNorMaxSpeedBeforeItsTopSpeed) {
    PlayedScene scene;
    UIManager& screens = scene.screens();
    EarlyRevival revival(scene);
    bool badge = false;
    float bannerAt = 0;
    const float cruising = GameManager::Instance()->playerSpeed;
    for (double end = lf::Time::time() + 240; lf::Time::time() < end;) {
        scene.harness.Frames(1);
        // The badge is wrong only while a run is being played. On the next game-over screen it may
        // rightly show, so frames in other states do not count.
        if (scene.state() == GameState::Playing) {
            badge = badge || screens.newBestScore->activeInHierarchy();
        }
        if (screens.restartBtn->activeSelf()) break;
        // Keeps the speed at the banner's first appearance only; 0 stands for not seen yet.
        if (bannerAt == 0 && screens.boostText->activeInHierarchy()) {
            bannerAt = std::stof(screens.velocityText->text);
        }
    }
    EXPECT_FALSE(badge) << "NEW BEST! under the score of a run";
    ASSERT_TRUE(screens.restartBtn->activeSelf()) << "the revived run crashed";
    // The banner need not appear at all, since the crash may come before top speed. The margin of
    // 1 allows for the whole number in the text: a cruising speed of 49.6 reads 49, which is still
    // above 48.6.
    if (bannerAt != 0) {
        EXPECT_GE(bannerAt, cruising - 1) << "MAX SPEED! below top speed";
    }
    EXPECT_LT(screens.topSpeed(), cruising) << "this fixture's second run crashes in its ramp";
}

TEST(InterfaceFlow, TheReviveButtonGoesWhileItsAdvertCannotOpenAndComesBackWithIt) {
    PlayedScene scene;
    UIManager& screens = scene.screens();
    lf::ads::AdNetwork& network = scene.harness.platform().ads();
    ASSERT_TRUE(scene.Tap("PlayButton"));
    ASSERT_TRUE(scene.DriveUntilTheCrash(240));
    scene.harness.Seconds(8);  // the interstitial watched to its end
    // From here on an advert fails to open. It is set only now because the crash's interstitial
    // had to run normally first.
    network.settings().showFailRate = 1;
    ASSERT_TRUE(scene.Tap("ReviveButton"));
    EXPECT_FALSE(network.IsOpen());
    EXPECT_FALSE(screens.revive->activeSelf()) << "a button that can revive nobody";

    network.settings().showFailRate = 0;
    scene.harness.Seconds(20);  // the advert reloaded after its failure
    ASSERT_TRUE(scene.Tap("ReviveButton"));
    // Long enough for the rewarded advert to play out and the run to start again.
    scene.harness.Seconds(8);
    EXPECT_EQ(scene.state(), GameState::Playing);
}

TEST(InterfaceFlow, RemoveAdvertsTakesEffectAtTheNextStart) {
    PlayedScene scene;
    scene.harness.Seconds(6);  // every format loaded
    ASSERT_TRUE(scene.Tap("SettingsButton"));
    ASSERT_TRUE(scene.Tap("RemoveAdsButton"));
    // The choice is saved at once, but the adverts already running are left alone, which is why
    // one banner is still counted at the end.
    EXPECT_TRUE(lf::Preferences::HasKey("DoNotShowAds"));
    const lf::Transform* remove =
        scene.screens().settingsUI->transform().Find("Card/RemoveAdsButton/Label");
    // Fatal, because the next line dereferences the label that was looked up by its path.
    ASSERT_TRUE(remove);
    EXPECT_EQ(remove->gameObject().GetComponent<lf::Text>()->text, "ADVERTS REMOVED");
    scene.harness.Seconds(1);
    EXPECT_EQ(scene.harness.platform().ads().VisibleBanners().size(), 1u)
        << "the banner on screen stays until the app starts again";
}

}  // namespace
