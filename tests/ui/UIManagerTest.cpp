/*
 * Checks UIManager against plain stand-alone elements: which ones each screen operation switches,
 * and how texts, bars and banners follow the score, the coins, the speed and the booster fills.
 * The Screens fixture builds the harness, the services and the elements, and most tests then run a
 * frame so that the controller has started before events are raised. A table crossed with service
 * settings and advert states covers the plain on and off effects. Separate tests cover what
 * depends on time, on stored values or on the controller being enabled.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "actors/CoinManager.h"
#include "ads/AdManager.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Animator.h"
#include "player/PlayerController.h"
#include "run/GameEvents.h"
#include "run/GameManager.h"
#include "run/ScoreManager.h"
#include "services/DailyRewardController.h"
#include "services/PremiumFeaturesManager.h"
#include "services/ScreenshotSharer.h"
#include "services/ShareUIController.h"
#include "support/Harness.h"
#include "ui/ScreensFixture.h"
#include "ui/UIMagic.h"

namespace {

using lf::GameObject;

// The step given to the harness. The waits in the tests are whole multiples of it: 0.15 is 3 steps
// and 1.9 is 38.
constexpr double kFrame = 0.05;

// Members are built in the order declared, and that order matters: the harness comes before the
// objects created in it, and `ui` before the `screens` reference taken from it.
struct Screens : ::testing::Test {
    lf::testing::Harness harness{1, kFrame, true};
    Tarvo::ScoreManager& scores =
        GameObject::Create("ScoreManager").AddComponent<Tarvo::ScoreManager>();
    Tarvo::CoinManager& wallet =
        GameObject::Create("CoinManager").AddComponent<Tarvo::CoinManager>();
    // No road: it stays in Prepare until a test moves it.
    GameManager& run = GameObject::Create("GameManager").AddComponent<GameManager>();
    uitest::ScreenElements ui;
    UIManager& screens = ui.screens;

    // The score service with its best at `best` and the run at `score`.
    void ScoreRun(int best, int score) {
        // The best is written before Reset, which is relied on to take it up for the new run.
        lf::Preferences::SetInt("HIGHSCORE", best);
        scores.Reset();
        // Points go in one at a time, so listeners see every total on the way, as they would in a
        // run.
        for (int point = 0; point < score; ++point) scores.AddScore(1);
    }
    float Gauge() const { return screens.maxspeed->value(); }
    // The share of the current hundred points: 99 points read 0.99.
    float BoosterBar() const { return screens.scoreSlider->value(); }
};

// One screen operation's effect on every element it names: 1 on, 0 off, '-' unchanged;
// 'r' on exactly when the daily reward is enabled; 'g' the same, and only before the first game
// of the process; 's' on when sharing is enabled, else unchanged; 'A' on while a rewarded
// advert is ready, else unchanged.
struct ScreenRow {
    // Looked up through ScreenElements, so it must be spelled exactly like the field or the lookup
    // throws.
    const char* element;
    // The index of a cell is also the operation number that Apply takes and kOperations names. The
    // three must keep the same order.
    std::array<char, 5> cells;  // Reset, ShowStartUI, ShowGameUI, showreviveui, ShowGameOverUI
};

// An added row needs the 28 raised to match. A number larger than the rows given would leave a row
// with a null name. Elements whose state rests on something else, such as newBestScore on the
// score, have tests of their own.
constexpr std::array<ScreenRow, 28> kScreenTable{{
    {"mainCanvas", {'1', '-', '-', '-', '-'}},
    {"characterSelectionUI", {'0', '-', '-', '-', '-'}},
    {"header", {'0', '1', '1', '1', '1'}},
    {"title", {'0', '1', '0', '0', '0'}},
    {"score", {'0', '-', '1', '1', '1'}},
    {"playBtn", {'0', '1', '0', '0', '0'}},
    {"restartBtn", {'-', '0', '-', '0', '1'}},
    {"menuButtons", {'0', '1', '0', '0', '1'}},
    {"dailyRewardBtn", {'0', 'g', '0', '0', 'r'}},
    {"velocityBoard", {'0', '0', '1', '1', '-'}},
    {"velocityNote", {'-', '-', '0', '0', '1'}},
    {"storeUI", {'0', '-', '-', '-', '-'}},
    {"settingsUI", {'0', '0', '-', '-', '0'}},
    {"shareUI", {'0', '0', '0', '0', 's'}},
    {"watchRewardedAdBtn", {'0', '-', '0', '0', '-'}},
    {"maxspeed", {'-', '0', '1', '1', '0'}},
    {"scoreSlider", {'-', '0', '1', '1', '0'}},
    {"card", {'-', '-', '1', '1', '0'}},
    {"finalCard", {'0', '-', '-', '0', '1'}},
    {"BOOSTERMESSAGE", {'-', '-', '-', '0', '1'}},
    {"shopvisit", {'-', '-', '-', '0', '1'}},
    {"runCoins", {'0', '-', '-', '0', '1'}},
    {"rocket", {'-', '-', '1', '-', '0'}},
    {"bullet", {'-', '-', '1', '-', '0'}},
    {"revive", {'-', '-', '-', '0', 'A'}},
    // Not a first launch: the start screen hides the tutorial and leaves its pages alone.
    {"tutorial", {'-', '0', '-', '-', '-'}},
    {"swipeLR", {'-', '-', '-', '-', '-'}},
    {"swipeUp", {'-', '-', '-', '-', '-'}},
}};

// Used for the failure messages only, so a wrong order here would mislabel a failure without
// causing one.
constexpr std::array<const char*, 5> kOperations{"Reset", "ShowStartUI", "ShowGameUI",
                                                 "showreviveui", "ShowGameOverUI"};

// Operation 4 is reached through the default branch, which would also take any number outside the
// table.
void Apply(UIManager& screens, int operation) {
    switch (operation) {
        case 0:
            screens.Reset();
            break;
        case 1:
            screens.ShowStartUI();
            break;
        case 2:
            screens.ShowGameUI();
            break;
        case 3:
            screens.showreviveui();
            break;
        default:
            screens.ShowGameOverUI();
            break;
    }
}

// No advert controller, one with nothing loaded, one whose rewarded advert can no longer be
// shown, and one whose rewarded advert is ready.
enum class Advert { NoController, NotLoaded, Spent, Ready };

// Every state but NoController needs an AdManager to exist already, because Instance() is
// dereferenced. The advert is dropped first, so no state inherits the one before it.
void Offer(Advert advert) {
    if (advert == Advert::NoController) return;
    AdManager& ads = *AdManager::Instance();
    ads.rewardBasedVideo.reset();
    if (advert == Advert::NotLoaded) return;
    ads.rewardBasedVideo = std::make_shared<lf::ads::RewardedAd>(lf::ads::ResponseInfo());
    // The pointer stays set after Destroy, which separates this state from NotLoaded: there is an
    // advert object, but it cannot be shown.
    if (advert == Advert::Spent) ads.rewardBasedVideo->Destroy();
}

// Which of the services that the screens follow exist, and how they are set.
struct ServicesCase {
    const char* what;
    bool daily;
    bool dailyDisabled;
    bool featureSwitch;
    bool featuresOn;
    bool disableSharing;

    // The controller must exist and not be disabled: the "reward disabled" case has daily true and
    // dailyDisabled true, which gives false.
    bool rewardEnabled() const { return daily && !dailyDisabled; }
    // All three conditions count. In the "none" case nothing disables sharing, yet the result is
    // false because there is no feature switch.
    bool sharingEnabled() const { return featureSwitch && featuresOn && !disableSharing; }
};

struct ScreensWithServices : Screens, ::testing::WithParamInterface<ServicesCase> {
    // Runs after the Screens members are built, so the harness, the services and the elements are
    // already there.
    ScreensWithServices() {
        const ServicesCase& services = GetParam();
        if (services.daily) {
            GameObject::Create("DailyReward").AddComponent<Tarvo::DailyRewardController>().disable =
                services.dailyDisabled;
        }
        if (services.featureSwitch) {
            GameObject::Create("Premium")
                .AddComponent<PremiumFeaturesManager>()
                .enablePremiumFeatures = services.featuresOn;
        }
        // The sharer exists in every case; only its flag varies.
        GameObject::Create("Sharer").AddComponent<Tarvo::ScreenshotSharer>().disableSharing =
            services.disableSharing;
    }
};

// Each services case runs 4 advert states, 5 operations and 2 starting states over 28 rows, which
// makes 1120 checks.
TEST_P(ScreensWithServices, EachScreenOperationSwitchesExactlyTheElementsOfItsColumn) {
    const ServicesCase& services = GetParam();
    // Marks the tutorial as already seen. Without it the first ShowStartUI would show the tutorial
    // and contradict its '0' cell.
    lf::Preferences::SetInt("firstTime", 1);
    for (const Advert advert :
         {Advert::NoController, Advert::NotLoaded, Advert::Spent, Advert::Ready}) {
        // The controller is created once, on the second round, and stays for the rest.
        // NoController therefore has to come first in the list.
        if (advert == Advert::NotLoaded) GameObject::Create("AdManager").AddComponent<AdManager>();
        Offer(advert);
        for (int operation = 0; operation < 5; ++operation) {
            // Both starting states are needed to tell a cell that sets from one that leaves alone:
            // starting from off, '0' and '-' look the same.
            for (const bool before : {false, true}) {
                ui.ShowAll(before);
                Apply(screens, operation);
                for (const ScreenRow& row : kScreenTable) {
                    const char cell = row.cells[operation];
                    // For 's' and 'A' the `|| before` says that the operation may switch the
                    // element on but never off. With a spent advert, revive after ShowGameOverUI
                    // stays on if it was on and off if it was off.
                    const bool expected =
                        cell == '-'   ? before
                        : cell == 'r' ? services.rewardEnabled()
                        : cell == 'g' ? services.rewardEnabled() && GameManager::GameCount() == 0
                        : cell == 's' ? services.sharingEnabled() || before
                        : cell == 'A' ? advert == Advert::Ready || before
                                      : cell == '1';
                    EXPECT_EQ(ui.Shown(row.element), expected)
                        << kOperations[operation] << " with every element "
                        << (before ? "on" : "off") << " first, advert " << static_cast<int>(advert)
                        << ": " << row.element;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Services, ScreensWithServices,
    ::testing::Values(ServicesCase{"none", false, false, false, false, false},
                      ServicesCase{"all on", true, false, true, true, false},
                      ServicesCase{"reward disabled", true, true, true, true, false},
                      ServicesCase{"features off", true, false, true, false, false},
                      ServicesCase{"sharing disabled", true, false, true, true, true}),
    [](const ::testing::TestParamInfo<ServicesCase>& info) {
        // Test names may not contain spaces, so "all on" becomes "allon". The names must still
        // differ from each other once the spaces are gone.
        std::string name = info.param.what;
        std::erase(name, ' ');
        return name;
    });

TEST_F(Screens, TheSharePanelGetsTheDeathPicture) {
    GameObject::Create("Premium").AddComponent<PremiumFeaturesManager>();
    GameObject& camera = GameObject::Create("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<lf::Camera>();
    auto& sharer = GameObject::Create("Sharer").AddComponent<Tarvo::ScreenshotSharer>();
    auto& panel = ui["shareUI"].AddComponent<ShareUIController>();
    // ScreenElements leaves this field unset, so the test connects the panel itself.
    screens.shareUIController = panel;
    // A frame runs before the death is raised, so that the new components have started. The
    // picture then gets four frames to be taken.
    harness.Frames(1);
    PlayerController::PlayerDied().Raise();
    harness.Frames(4);
    ASSERT_TRUE(sharer.CapturedScreenshot());
    screens.ShowGameOverUI();
    EXPECT_TRUE(ui.Shown("shareUI"));
    // The panel must hold the very texture the sharer captured.
    EXPECT_EQ(panel.ImgTex, sharer.CapturedScreenshot());
}

TEST_F(Screens, TheNewBestBadgeShowsExactlyWhenTheRunBeatTheBest) {
    // A score of 6 beats the best of 5, while 5 only equals it and earns no badge.
    for (const auto& [score, badge] : {std::pair{6, true}, std::pair{5, false}}) {
        // Starts the badge in the opposite state, so the expected one can only come from
        // ShowGameOverUI.
        ui.ShowAll(!badge);
        // Stores the best of 5 again for each round, so the 6 points of the first round do not
        // become the mark for the second.
        ScoreRun(5, score);
        screens.ShowGameOverUI();
        EXPECT_EQ(ui.Shown("newBestScore"), badge) << "score " << score << " over a best of 5";
    }
}

TEST_F(Screens, TheGameOverScreenPulsesItsCardAndMessages) {
    screens.ShowGameOverUI();
    for (const char* name : {"finalCard", "BOOSTERMESSAGE", "shopvisit"}) {
        // Checked before any frame has run: the showing itself sets the small starting scale.
        EXPECT_FLOAT_EQ(ui[name].transform().localScale().x, 0.8f) << name;
    }
    // Half a second takes the scale from 0.8 to 1.1 and the next half brings it back, so a full
    // pulse lasts one second.
    harness.Seconds(0.5);
    for (const char* name : {"finalCard", "BOOSTERMESSAGE", "shopvisit"}) {
        EXPECT_NEAR(ui[name].transform().localScale().x, 1.1f, 1e-4f) << name;
    }
    harness.Seconds(0.5);
    EXPECT_NEAR(ui["finalCard"].transform().localScale().x, 0.8f, 1e-4f) << "and back: a yoyo";
    screens.ShowGameOverUI();
    // One tween for each of the three elements. Six would mean that the earlier ones were still
    // running beside the new ones.
    EXPECT_EQ(harness.platform().tweens().ActiveCount(), 3u) << "a second showing restarts them";
}

TEST_F(Screens, TheFirstStartScreenEverShowsTheTutorialOnce) {
    ui.ShowAll(false);
    screens.ShowStartUI();
    EXPECT_TRUE(ui.Shown("tutorial"));
    EXPECT_TRUE(ui.Shown("swipeLR"));
    EXPECT_FALSE(ui.Shown("swipeUp"));
    // This stored mark is what makes the second ShowStartUI below hide the tutorial.
    EXPECT_EQ(lf::Preferences::GetInt("firstTime", 0), 1);
    // Swaps the tutorial's pages: the first goes off as the second comes on.
    screens.ShowSwipeup();
    EXPECT_FALSE(ui.Shown("swipeLR"));
    EXPECT_TRUE(ui.Shown("swipeUp"));
    screens.ShowStartUI();
    EXPECT_FALSE(ui.Shown("tutorial"));
}

TEST_F(Screens, StartUpShowsTheStoredBestAndTheWalletsBalance) {
    // Both values are stored before the first frame, because that is when start-up reads them.
    lf::Preferences::SetInt("HIGHSCORE", 42);
    lf::Preferences::SetInt("TARVO_COINS", 17);
    harness.Frames(1);
    EXPECT_EQ(screens.bestScore->text, "42");
    EXPECT_EQ(screens.coinText->text, "17");
    EXPECT_EQ(screens.score->text, "0");
    for (const char* hidden : {"card", "boostText", "rocket", "bullet", "BOOSTERMESSAGE",
                               "shopvisit", "revive", "score"}) {
        EXPECT_FALSE(ui.Shown(hidden)) << hidden;
    }
    EXPECT_TRUE(ui.Shown("playBtn"));
}

TEST_F(Screens, AnUnchangedScoreRewritesNothing) {
    lf::Animator& animator = screens.score->gameObject().AddComponent<lf::Animator>();
    // The animator needs a state of this name for the score change to play it.
    animator.AddState("NewScore", {});
    harness.Frames(1);
    Tarvo::ScoreManager::ScoreUpdated().Raise(3);
    EXPECT_EQ(screens.score->text, "3");
    // A marker text: if the second, equal report wrote anything, the marker would be gone.
    screens.score->text = "written by someone else";
    Tarvo::ScoreManager::ScoreUpdated().Raise(3);
    EXPECT_EQ(screens.score->text, "written by someone else");
    // A single entry shows that the repeated 3 did not play the animation again either.
    EXPECT_EQ(animator.playedStates(), std::vector<std::string>{"NewScore"});
}

TEST_F(Screens, TheBestScoreKeepsUpWithARunThatBeatsIt) {
    // The controller has to be started before the points are added, or it would miss their
    // updates.
    harness.Frames(1);
    // Two points only equal the best of 2, so the text still shows the stored value.
    ScoreRun(2, 2);
    EXPECT_EQ(screens.bestScore->text, "2");
    scores.AddScore(1);
    EXPECT_EQ(screens.bestScore->text, "3") << "the point that beats the best is the best";
    EXPECT_TRUE(scores.HasNewHighScore());
}

TEST_F(Screens, CoinsAreWrittenOnlyWhenTheyChange) {
    harness.Frames(1);
    Tarvo::CoinManager::CoinsUpdated().Raise(25);
    EXPECT_EQ(screens.coinText->text, "25");
    screens.coinText->text = "x";
    // The same total again must leave the marker "x" in place.
    Tarvo::CoinManager::CoinsUpdated().Raise(25);
    EXPECT_EQ(screens.coinText->text, "x");
}

// `cruising` goes into the run controller's playerSpeed and `speed` is the value reported. The
// other two are the expected slider value and whether the boost banner is raised.
struct GaugeCase {
    float cruising;
    float speed;
    float gauge;
    bool banner;
};

TEST_F(Screens, TheGaugeMeasuresTheSpeedAboveTheRampStart) {
    // The gauge runs from 30 up to the cruising speed: at 60 cruising, 45 reads (45 - 30) / (60 -
    // 30) = 0.5. Results are held between 0 and 1, so 20 reads 0 and 75 reads 1. A cruising speed
    // of 30 leaves no range to divide by, and the gauge reads 0 without a banner.
    for (const GaugeCase c :
         {GaugeCase{60, 45, 0.5f, false}, GaugeCase{60, 30, 0, false}, GaugeCase{60, 20, 0, false},
          GaugeCase{30, 45, 0, false}, GaugeCase{60, 60, 1, true}, GaugeCase{60, 75, 1, true}}) {
        // Each case gets its own controller, so no gauge value or banner carries over. The
        // temporary ScreenElements ends with this statement, but the UIManager belongs to its game
        // object and lives on.
        UIManager& fresh = uitest::ScreenElements().screens;
        // Off beforehand, so a visible banner must have been raised by the call below.
        fresh.boostText->SetActive(false);
        run.playerSpeed = c.cruising;
        fresh.UpdateMaxSpeedSlider(c.speed);
        EXPECT_FLOAT_EQ(fresh.maxspeed->value(), c.gauge) << c.cruising << " " << c.speed;
        EXPECT_EQ(fresh.boostText->activeSelf(), c.banner) << c.cruising << " " << c.speed;
    }
}

TEST_F(Screens, TheScreensAnswerTheVehiclesSpeedReportsAndTheRevivalWhileEnabled) {
    harness.Frames(1);
    // With 60 as the cruising speed, the reported 45 reads 0.5.
    run.playerSpeed = 60;
    PlayerController::SpeedReported().Raise(45);
    EXPECT_FLOAT_EQ(Gauge(), 0.5f);
    // With everything on first, the hidden restart button proves that the revival was heard.
    ui.ShowAll(true);
    GameManager::PlayerRevived().Raise();
    EXPECT_FALSE(ui.Shown("restartBtn")) << "the HUD of a revival";
    EXPECT_TRUE(ui.Shown("velocityBoard"));

    screens.SetEnabled(false);
    // Would read 1 if it were heard, so the unchanged 0.5 shows that the disabled controller
    // ignores it.
    PlayerController::SpeedReported().Raise(60);
    EXPECT_FLOAT_EQ(Gauge(), 0.5f);
    ui.ShowAll(true);
    GameManager::PlayerRevived().Raise();
    EXPECT_TRUE(ui.Shown("restartBtn"));
}

TEST_F(Screens, AFullGaugeRaisesTheBannerOnceForFourSeconds) {
    harness.Frames(1);
    screens.UpdateMaxSpeedSlider(60);
    EXPECT_TRUE(ui.Shown("boostText"));
    harness.Seconds(2);
    screens.UpdateMaxSpeedSlider(60);
    // 3.9 s after the banner went up, and 1.9 s after the second full gauge.
    harness.Seconds(1.9);
    EXPECT_TRUE(ui.Shown("boostText")) << "not restarted by a full gauge while it is up";
    // Now 4.05 s since the first full gauge. Had the second one restarted the time, the banner
    // would stay up until 6 s.
    harness.Seconds(0.15);
    EXPECT_FALSE(ui.Shown("boostText"));
    EXPECT_FALSE(screens.boostTextActive());
    screens.UpdateMaxSpeedSlider(60);
    EXPECT_TRUE(ui.Shown("boostText")) << "a new banner once the last one is down";
}

TEST_F(Screens, EveryHundredPointsFillTheBoosterBarAndEarnACard) {
    harness.Frames(1);
    int fills = 0;
    // The listener writes to a local variable through a reference, so it must be removed before
    // the test returns. The token is kept for that.
    const auto token = GameEvents::OnCompleteFill().Add([&fills] { ++fills; });
    ScoreRun(0, 99);
    EXPECT_NEAR(BoosterBar(), 0.99f, 1e-5f);
    EXPECT_EQ(fills, 0);
    EXPECT_EQ(screens.BOOSTERMESSAGE->text, "scene text") << "the scene's wording until a fill";
    // The 100th point fills the bar. The event, both counters and the message follow within this
    // call, with no frame in between.
    scores.AddScore(1);
    EXPECT_FLOAT_EQ(BoosterBar(), 1);
    EXPECT_EQ(fills, 1);
    EXPECT_EQ(screens.boosterCountText->text, "x 1");
    EXPECT_EQ(screens.boosterCountText1->text, "x 1");
    EXPECT_EQ(screens.BOOSTERMESSAGE->text, "You have earned 1 cards.");
    harness.Seconds(0.1);
    EXPECT_FLOAT_EQ(BoosterBar(), 0) << "emptied 0.1 s later";
    // These bring the total to 199, one short of the second fill, so the count must still be 1.
    for (int point = 0; point < 99; ++point) scores.AddScore(1);
    EXPECT_EQ(fills, 1);
    scores.AddScore(1);
    EXPECT_EQ(fills, 2) << "the 200th point";
    EXPECT_EQ(screens.BOOSTERMESSAGE->text, "You have earned 2 cards.");
    EXPECT_EQ(harness.log().Count("✅ GameEvents.HandleCompleteFill() called"), 2u);
    GameEvents::OnCompleteFill().Remove(token);
}

TEST_F(Screens, ADisabledScreensControllerHearsNothing) {
    harness.Frames(1);
    screens.SetEnabled(false);
    Tarvo::ScoreManager::ScoreUpdated().Raise(9);
    Tarvo::CoinManager::CoinsUpdated().Raise(9);
    GameEvents::HandleCompleteFill();
    EXPECT_EQ(screens.score->text, "0");
    // Only "not 9" is checked, because this test does not set the wallet's starting balance.
    EXPECT_NE(screens.coinText->text, "9");
    EXPECT_EQ(screens.boosterFillCount(), 0);
    screens.SetEnabled(true);
    // The count is 1 afterwards: the fill raised while disabled is not made up for, and enabling
    // again does not register the listener twice.
    GameEvents::HandleCompleteFill();
    EXPECT_EQ(screens.boosterFillCount(), 1);
    EXPECT_EQ(screens.boosterFillCount1(), 1);
}

TEST_F(Screens, TheSettingsPanelClosesJustAfterItsPopOut) {
    GameObject& magic = GameObject::Create("UIMagic");
    magic.AddComponent<UIMagic>();
    harness.Frames(1);
    screens.ShowSettingsUI();
    EXPECT_TRUE(ui.Shown("settingsUI"));
    EXPECT_TRUE(ui.Shown("soundOnBtn")) << "the switches show the sound service's state";
    EXPECT_FALSE(ui.Shown("soundOffBtn"));
    // Leaves time for the panel's opening to finish before it is closed.
    harness.Seconds(0.5);
    screens.HideSettingsUI();
    // The panel is still up 0.15 s after the call and gone by 0.25 s, so it is switched off only
    // once the closing animation has had its time.
    harness.Seconds(0.15);
    EXPECT_TRUE(ui.Shown("settingsUI"));
    harness.Seconds(0.1);
    EXPECT_FALSE(ui.Shown("settingsUI"));
    // The pop-out shrinks the panel, so its scale has to be restored or it would reopen too small.
    EXPECT_FLOAT_EQ(ui["settingsUI"].transform().localScale().x, 1) << "full size for next time";
}

TEST_F(Screens, TheSelectionScreenTakesTheMainCanvasPlace) {
    screens.ShowCharacterSelectionScene();
    EXPECT_FALSE(ui.Shown("mainCanvas"));
    EXPECT_TRUE(ui.Shown("characterSelectionUI"));
    // Closing must undo both switches, or the player would be left with two screens or none.
    screens.CloseCharacterSelectionScene();
    EXPECT_TRUE(ui.Shown("mainCanvas"));
    EXPECT_FALSE(ui.Shown("characterSelectionUI"));
}

}  // namespace
