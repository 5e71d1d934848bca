/*
 * Drives the interface from events, timers and a per-frame check. OnEnable connects the handlers,
 * Start sets up the first screen and launches the repeating coroutines, and after that run-state
 * changes pick the screen while score, coin, booster and speed reports feed the numbers. The
 * game-over screen depends on work done earlier: card counts remembered when the state changes,
 * and coins and top speed gathered while playing. Fill counts, run coins and top speed are not
 * cleared here, so they last as long as this object.
 */
#include "ui/UIManager.h"

#include <algorithm>

#include "actors/CoinManager.h"
#include "ads/AdManager.h"
#include "characters/Character.h"
#include "characters/CharacterManager.h"
#include "characters/CharacterProgressManager.h"
#include "platform/core/CreationRules.h"
#include "platform/core/Math.h"
#include "platform/prefs/Preferences.h"
#include "platform/system/Application.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "run/GameEvents.h"
#include "run/GameManager.h"
#include "run/ScoreManager.h"
#include "services/DailyRewardController.h"
#include "services/PremiumFeaturesManager.h"
#include "services/RewardUIController.h"
#include "services/ScreenshotSharer.h"
#include "services/ShareUIController.h"
#include "services/SoundManager.h"
#include "services/Utilities.h"
#include "ui/UIMagic.h"

using namespace lf;

namespace {

// Absent or 0 means that the tutorial has not been shown yet.
constexpr const char* kFirstTimeKey = "firstTime";
// Every speed ramp starts here.
constexpr float kRampStartSpeed = 30;
constexpr float kGameOverDelay = 1.2f;
constexpr float kBoostTextSeconds = 4;
// Keeps the full booster bar on screen for a moment before it empties.
constexpr float kRefillDelay = 0.1f;
constexpr float kSpeedTextInterval = 0.25f;
// Just longer than the 0.2 seconds that a pop out takes by default, so the motion ends before the
// panel is switched off. A longer popDuration needs a longer delay here.
constexpr float kSettingsCloseDelay = 0.21f;
constexpr float kPulseFrom = 0.8f;
constexpr float kPulseTo = 1.1f;
constexpr float kPulseDuration = 0.5f;
constexpr float kDailyRewardTick = 1;
constexpr const char* kGrabRewardText = "GRAB YOUR REWARD!";
// The ceiling for the 64-bit coin count when it is written through an int.
constexpr long long kMaxInt = 2147483647;
// How many cars the game-over line names before it only counts the rest.
constexpr int kNamedCars = 3;

// An element that is not there is skipped, so the screens can list their elements without checking
// each one.
void SetShown(const Ref<GameObject>& element, bool shown) {
    if (element) element->SetActive(shown);
}

void SetShown(GameObject* element, bool shown) {
    if (element) element->SetActive(shown);
}

// Lets a text or slider be switched through its object. An unset component gives null, which the
// pointer form of SetShown ignores.
template <class T>
GameObject* ObjectOf(const Ref<T>& component) {
    return component ? &component->gameObject() : nullptr;
}

void Write(const Ref<Text>& text, int number) {
    if (text) text->text = std::to_string(number);
}

}  // namespace

void UIManager::Awake() {
    TakeInstance(lf::SceneInstance<UIManager>(), *this);
}

// Each subscription needs its twin in OnDisable. Both fill counters listen to the same event, so
// one fill raises both.
void UIManager::OnEnable() {
    GameManager::GameStateChanged().Add(*this, &UIManager::GameManager_GameStateChanged);
    GameManager::PauseChanged().Add(*this, &UIManager::GameManager_PauseChanged);
    Tarvo::ScoreManager::ScoreUpdated().Add(*this, &UIManager::OnScoreUpdated);
    Tarvo::ScoreManager::BoosterProgressUpdated().Add(*this, &UIManager::OnBoosterProgressUpdated);
    GameEvents::OnCompleteFill().Add(*this, &UIManager::IncrementBoosterFillCount);
    GameEvents::OnCompleteFill().Add(*this, &UIManager::IncrementBoosterFillCount1);
    Tarvo::CoinManager::CoinsUpdated().Add(*this, &UIManager::OnCoinsUpdated);
    PlayerController::SpeedReported().Add(*this, &UIManager::UpdateMaxSpeedSlider);
    GameManager::PlayerRevived().Add(*this, &UIManager::showreviveui);
}

void UIManager::OnDisable() {
    GameManager::GameStateChanged().Remove(*this, &UIManager::GameManager_GameStateChanged);
    GameManager::PauseChanged().Remove(*this, &UIManager::GameManager_PauseChanged);
    Tarvo::ScoreManager::ScoreUpdated().Remove(*this, &UIManager::OnScoreUpdated);
    Tarvo::ScoreManager::BoosterProgressUpdated().Remove(*this,
                                                         &UIManager::OnBoosterProgressUpdated);
    GameEvents::OnCompleteFill().Remove(*this, &UIManager::IncrementBoosterFillCount);
    GameEvents::OnCompleteFill().Remove(*this, &UIManager::IncrementBoosterFillCount1);
    Tarvo::CoinManager::CoinsUpdated().Remove(*this, &UIManager::OnCoinsUpdated);
    PlayerController::SpeedReported().Remove(*this, &UIManager::UpdateMaxSpeedSlider);
    GameManager::PlayerRevived().Remove(*this, &UIManager::showreviveui);
}

void UIManager::Start() {
    lf::Application::SetSmoothMotion(lf::Preferences::GetInt(kSmoothMotionKey, 1) != 0);
    hiderevivebutton();
    if (score) scoreAnimator_ = score->gameObject().GetComponent<Animator>();
    if (dailyRewardBtn) dailyRewardAnimator_ = dailyRewardBtn->GetComponent<Animator>();
    // Reset hides the screens first and ShowStartUI then turns its own elements back on; the other
    // way round the start screen would vanish. The elements switched off below are ones that
    // neither of them handles, apart from the run's coins.
    Reset();
    ShowStartUI();
    SetShown(card, false);
    SetShown(boostText, false);
    SetShown(rocket, false);
    SetShown(bullet, false);
    SetShown(ObjectOf(BOOSTERMESSAGE), false);
    SetShown(ObjectOf(shopvisit), false);
    SetShown(runCoins, false);
    SetShown(ObjectOf(cardsForCarsText), false);
    // The base for CountRunCoins. With 500 coins in the wallet and a first update to 510 during a
    // run, the run earns 10; from a base of 0 it would be credited with 510.
    walletBalance_ = Tarvo::CoinManager::Instance()->Coins();
    Write(score, Tarvo::ScoreManager::Instance()->Score());
    // The wallet's own balance, so a starting balance other than 0 is not shown as 0.
    Write(coinText, Tarvo::CoinManager::Instance()->Coins());
    Write(bestScore, Preferences::GetInt("HIGHSCORE", 0));
    // Decided once: if the daily reward is off at this point, no timer runs in this scene.
    if (DailyRewardEnabled()) StartCoroutine(CRDailyRewardTimer());
    StartCoroutine(CRSpeedTextTimer());
}

void UIManager::Update() {
    if (IsPlaying() && playerController) UpdateMaxSpeedSlider(playerController->currentSpeed);
    KeepReviveWithItsAdvert();
    // Redrawn on each frame while the panel is open, so a setting changed from elsewhere shows
    // too.
    if (settingsUI && settingsUI->activeSelf()) {
        RedrawSoundSwitch();
        RedrawMusicSwitch();
        RedrawSmoothMotionSwitch();
    }
}

// The run controller may be gone already: the scene's objects go one by one when it closes.
bool UIManager::IsPlaying() const {
    const GameManager* manager = GameManager::Instance();
    return manager && manager->GameState() == GameState::Playing;
}

// Other states change nothing here; pausing arrives through its own event.
void UIManager::GameManager_GameStateChanged(GameState newState, GameState) {
    if (newState == GameState::GameOver) {
        // Heard before the run controller gives the cards of the run.
        RememberCards();
        // When the screen comes up, WriteCardsForCars compares the card counts of that moment with
        // the ones just remembered, so the snapshot cannot be put off along with the screen.
        Invoke(&UIManager::ShowGameOverUI, kGameOverDelay);
    } else if (newState == GameState::Playing) {
        ShowGameUI();
    }
}

// The settings opened from the pause panel go with it: the run needs the whole screen.
void UIManager::GameManager_PauseChanged(bool paused) {
    // Opening pops in on real time, while closing is immediate so that nothing covers the resumed
    // run.
    if (paused) {
        if (pauseUI) UIMagic::Instance()->Show(*pauseUI);
        return;
    }
    SetShown(pauseUI, false);
    SetShown(settingsUI, false);
}

// Leaves the restart button and the two bars alone; ShowStartUI sets those.
void UIManager::Reset() {
    SetShown(mainCanvas, true);
    SetShown(runCoins, false);
    SetShown(characterSelectionUI, false);
    SetShown(header, false);
    SetShown(title, false);
    SetShown(ObjectOf(score), false);
    SetShown(newBestScore, false);
    SetShown(playBtn, false);
    SetShown(menuButtons, false);
    SetShown(dailyRewardBtn, false);
    SetShown(velocityBoard, false);
    SetShown(storeUI, false);
    SetShown(settingsUI, false);
    SetShown(shareUI, false);
    SetShown(watchRewardedAdBtn, false);
    SetShown(finalCard, false);
    SetShown(pauseUI, false);
}

void UIManager::ShowStartUI() {
    SetShown(header, true);
    SetShown(title, true);
    SetShown(playBtn, true);
    SetShown(restartBtn, false);
    SetShown(menuButtons, true);
    // Only the first picture: while the daily timer runs, each tick shows or hides the button by
    // whether a reward can be taken.
    SetShown(dailyRewardBtn, GameManager::GameCount() == 0 && DailyRewardEnabled());
    SetShown(velocityBoard, false);
    SetShown(settingsUI, false);
    SetShown(shareUI, false);
    ShowBars(false);
    // The mark is stored as soon as the tutorial opens, so it counts as shown even if the player
    // never pages to its end.
    if (Preferences::GetInt(kFirstTimeKey, 0) == 0) {
        ShowTutorial();
        Preferences::SetInt(kFirstTimeKey, 1);
    } else {
        HideTutorial();
    }
}

void UIManager::ShowGameUI() {
    ShowPlayTime();
    // A restarted run's start-up read the score before the run controller cleared it.
    Write(score, Tarvo::ScoreManager::Instance()->Score());
    // A revival's vehicle reports its top speed once before it ramps up again from the start.
    EndBoostText();
    SetShown(rocket, true);
    SetShown(bullet, true);
}

// Brings the HUD back, then takes down what ShowGameOverUI raised. An element added to that screen
// needs a matching line here, or it stays up over the revived run.
void UIManager::showreviveui() {
    ShowPlayTime();
    // The badge belongs to the game-over screen, not to the run that goes on.
    SetShown(newBestScore, false);
    SetShown(restartBtn, false);
    SetShown(finalCard, false);
    SetShown(ObjectOf(BOOSTERMESSAGE), false);
    SetShown(ObjectOf(shopvisit), false);
    SetShown(runCoins, false);
    SetShown(ObjectOf(cardsForCarsText), false);
    SetShown(revive, false);
}

// What the HUD of a run and the HUD of a revival share.
void UIManager::ShowPlayTime() {
    SetShown(header, true);
    SetShown(title, false);
    SetShown(ObjectOf(score), true);
    SetShown(playBtn, false);
    SetShown(menuButtons, false);
    SetShown(dailyRewardBtn, false);
    SetShown(velocityBoard, true);
    SetShown(velocityNote, false);
    SetShown(shareUI, false);
    SetShown(watchRewardedAdBtn, false);
    ShowBars(true);
    SetShown(card, true);
}

void UIManager::ShowGameOverUI() {
    SetShown(header, true);
    SetShown(title, false);
    SetShown(ObjectOf(score), true);
    SetShown(newBestScore, Tarvo::ScoreManager::Instance()->HasNewHighScore());
    SetShown(playBtn, false);
    SetShown(restartBtn, true);
    SetShown(menuButtons, true);
    SetShown(dailyRewardBtn, DailyRewardEnabled());
    SetShown(velocityNote, true);
    SetShown(settingsUI, false);
    ShowBars(false);
    SetShown(card, false);
    SetShown(rocket, false);
    SetShown(bullet, false);
    Pulse(ObjectOf(BOOSTERMESSAGE));
    Pulse(ObjectOf(shopvisit));
    Pulse(finalCard.get());
    SetShown(runCoins, true);
    // Capped before the cast, since the count can outgrow an int: 3000000000 coins are written as
    // 2147483647.
    Write(runCoinsText, static_cast<int>(std::min<long long>(runCoins_, kMaxInt)));
    WriteCardsForCars();
    showrrevivebutton();
    // The board now holds the top speed instead of the current one, with the fraction dropped:
    // 87.9 reads 87. CRSpeedTextTimer leaves the text alone outside play, so it stays.
    Write(velocityText, static_cast<int>(maxSpeed_));
    if (SharingEnabled()) ShowShareUI();
}

void UIManager::ShowBars(bool shown) {
    if (maxspeed) maxspeed->gameObject().SetActive(shown);
    if (scoreSlider) scoreSlider->gameObject().SetActive(shown);
}

// Shows the element and swings its scale between 0.8 and 1.1, half a second each way, without end.
void UIManager::Pulse(GameObject* element) {
    if (!element) return;
    element->SetActive(true);
    Transform& transform = element->transform();
    transform.SetLocalScale(Vec3(kPulseFrom));
    // The loop never finishes by itself. Without this, a second game over after a revival would
    // leave two tweens driving the same scale.
    Tween::KillAll(transform, false);
    Tween::ScaleUniform(transform, kPulseTo, kPulseDuration)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, TweenLoop::Yoyo);
}

// Each label is rewritten only when its number changes, which also keeps the animation from
// replaying. The remembered values start at -1, so a first score of 0 is still written.
void UIManager::OnScoreUpdated(int newScore) {
    if (newScore != lastDisplayedScore_) {
        Write(score, newScore);
        lastDisplayedScore_ = newScore;
        if (scoreAnimator_) scoreAnimator_->Play("NewScore");
    }
    // The service raises the score before it raises its best: a point above the best is the
    // new best already, so the two numbers never disagree on screen.
    const int best = std::max(Tarvo::ScoreManager::Instance()->HighScore(), newScore);
    if (best != lastDisplayedHighScore_) {
        Write(bestScore, best);
        lastDisplayedHighScore_ = best;
    }
}

void UIManager::OnCoinsUpdated(int newCoins) {
    // Comes before the early return so that the run's count and the known balance follow every
    // report, not just those that change the label.
    CountRunCoins(newCoins);
    if (newCoins == lastDisplayedCoins_) return;
    Write(coinText, newCoins);
    lastDisplayedCoins_ = newCoins;
}

// Only what the run paid in: the garage's purchases and the daily reward come between runs.
void UIManager::CountRunCoins(int newCoins) {
    // From a balance of 100, a report of 130 during play adds 30; a later one of 80 adds nothing
    // and becomes the new base. Widening before the subtraction keeps the difference from
    // overflowing an int.
    if (IsPlaying() && newCoins > walletBalance_) {
        runCoins_ += static_cast<long long>(newCoins) - walletBalance_;
    }
    // Moved on outside a run as well, otherwise coins gained between runs would be credited to the
    // next run's first pickup.
    walletBalance_ = newCoins;
}

// Keeps one count per record in the list's own order, because WriteCardsForCars matches the two by
// index.
void UIManager::RememberCards() {
    cardsBefore_.clear();
    if (const CharacterProgressManager* cards = CharacterProgressManager::Instance()) {
        for (const CharacterProgress& record : cards->characters) {
            cardsBefore_.push_back(record.cardsAchieved);
        }
    }
}

// "Dart +2, Hauler +1": the cars whose cards this game over raised, the first three by name.
void UIManager::WriteCardsForCars() {
    if (!cardsForCarsText) return;
    // A reference to the label's own text: the edits below change what the label holds.
    std::string& line = cardsForCarsText->text;
    line.clear();
    const CharacterProgressManager* cards = CharacterProgressManager::Instance();
    CharacterManager* roster = CharacterManager::Instance();
    int named = 0;
    int more = 0;
    for (std::size_t i = 0; cards && roster && i < cards->characters.size(); ++i) {
        // A record that was not in the snapshot counts from 0.
        const int before = i < cardsBefore_.size() ? cardsBefore_[i] : 0;
        const int gained = cards->characters[i].cardsAchieved - before;
        // A car that gained nothing, or has no roster entry to take a name from, is neither named
        // nor counted among the rest.
        if (gained <= 0 || i >= roster->characters.size()) continue;
        // If five cars gained cards, the first three are named and the other two end the line as "
        // and 2 more".
        if (named == kNamedCars) {
            ++more;
            continue;
        }
        if (named > 0) line += ", ";
        line.append(roster->CharacterAt(static_cast<int>(i)).characterName)
            .append(" +")
            .append(std::to_string(gained));
        ++named;
    }
    if (more > 0) line.append(" and ").append(std::to_string(more)).append(" more");
    // With no gains the line is empty and its object is hidden.
    SetShown(ObjectOf(cardsForCarsText), named > 0);
}

// Samples the speed four times a second while a run is playing. The top speed is therefore the
// highest of these samples, not of every frame.
Sequence UIManager::CRSpeedTextTimer() {
    while (true) {
        // The wait must stay ahead of the continue below: a pass that skipped it would spin
        // forever without giving control back.
        co_await Seconds(kSpeedTextInterval);
        if (!IsPlaying() || !playerController) continue;
        const float speed = playerController->currentSpeed;
        Write(velocityText, static_cast<int>(speed));
        maxSpeed_ = std::max(maxSpeed_, speed);
    }
}

void UIManager::UpdateMaxSpeedSlider(float currentSpeed) {
    // Maps the speed from the ramp's start to the cruising speed onto 0 to 1. With a cruising
    // speed of 80, a speed of 55 gives (55 - 30) / (80 - 30) = 0.5, while 30 or less gives 0 and
    // 80 or more gives 1. A cruising speed of exactly 30 would divide by zero, so the gauge then
    // rests at 0.
    const float cruising = GameManager::Instance()->playerSpeed;
    const float value =
        cruising == kRampStartSpeed
            ? 0
            : Clamp01((currentSpeed - kRampStartSpeed) / (cruising - kRampStartSpeed));
    if (maxspeed) maxspeed->SetValue(value);
    // Called on every frame of a run, so the flag is what prevents a second text while one is
    // showing. If the speed stays at the top, a new one starts once the flag clears.
    if (value >= 1 && !boostTextActive_) boostTextTimer_ = StartCoroutine(CRShowBoostText());
}

Sequence UIManager::CRShowBoostText() {
    boostTextActive_ = true;
    SetShown(boostText, true);
    co_await Seconds(kBoostTextSeconds);
    SetShown(boostText, false);
    boostTextActive_ = false;
}

// A stopped coroutine never reaches its last two lines, so their work is repeated here. If the
// flag stayed set, no boost text could start again.
void UIManager::EndBoostText() {
    StopCoroutine(boostTextTimer_);
    boostTextTimer_ = {};
    SetShown(boostText, false);
    boostTextActive_ = false;
}

// The event carries a running total, so only the step since the last report is added: 40 followed
// by 55 adds 15.
void UIManager::OnBoosterProgressUpdated(int newScore) {
    boosterProgress_ += newScore - lastScore_;
    lastScore_ = newScore;
    // Divided as floats, since whole-number division would give 0 until the bar was full; 65 of
    // 100 points gives 0.65. maxScoreForSlider must be above 0.
    const float value =
        Clamp01(static_cast<float>(boosterProgress_) / static_cast<float>(maxScoreForSlider));
    if (scoreSlider) scoreSlider->SetValue(value);
    // The bar is emptied by a delayed coroutine rather than at once, so that the player sees it
    // full.
    if (value >= 1) {
        GameEvents::HandleCompleteFill();
        StartCoroutine(CRRefillBoosterBar());
    }
}

Sequence UIManager::CRRefillBoosterBar() {
    co_await Seconds(kRefillDelay);
    // Cleared even when there is no slider, since the fills count without one. Points beyond the
    // maximum are not carried over: 108 of 100 also restarts from 0.
    boosterProgress_ = 0;
    if (!scoreSlider) co_return;
    scoreSlider->SetValue(0);
    if (RectTransform* fill = scoreSlider->fillRect()) fill->transform().MarkPlaced();
}

void UIManager::IncrementBoosterFillCount() {
    ++boosterFillCount_;
    if (boosterCountText) boosterCountText->text = "x " + std::to_string(boosterFillCount_);
}

// Counts the same fills for a second label and for the game-over message, which is kept up to date
// here while hidden and shown later by ShowGameOverUI.
void UIManager::IncrementBoosterFillCount1() {
    ++boosterFillCount1_;
    const std::string count = std::to_string(boosterFillCount1_);
    if (boosterCountText1) boosterCountText1->text = "x " + count;
    // Written into the label's own text, whose memory stays.
    if (BOOSTERMESSAGE)
        BOOSTERMESSAGE->text.assign("You have earned ").append(count).append(" cards.");
}

void UIManager::StartGame() {
    GameManager::Instance()->StartGame();
}

void UIManager::RestartGame() {
    // The saved character is put back before the run controller is asked to restart;
    // QuitToStartScreen keeps the same order.
    CharacterManager::Instance()->ResetToSavedCharacter();
    GameManager::Instance()->RestartGame(0.2f);
}

void UIManager::EndGame() {
    GameManager::Instance()->GameOver();
}

void UIManager::PauseGame() {
    GameManager::Instance()->PauseGame();
}

void UIManager::ResumeGame() {
    GameManager::Instance()->ResumeGame();
}

void UIManager::QuitToStartScreen() {
    CharacterManager::Instance()->ResetToSavedCharacter();
    GameManager::Instance()->QuitToStartScreen();
}

void UIManager::ShowSettingsUI() {
    if (!settingsUI) return;
    UIMagic::Instance()->Show(*settingsUI);
    settingsUI->SetActive(true);
    // Drawn now so that the panel does not open with old switch positions until the next Update.
    RedrawSoundSwitch();
    RedrawMusicSwitch();
    RedrawSmoothMotionSwitch();
}

void UIManager::HideSettingsUI() {
    StartCoroutine(CRHideSettingsUI());
}

Sequence UIManager::CRHideSettingsUI() {
    if (!settingsUI) co_return;
    UIMagic::Instance()->Hide(*settingsUI);
    // Real time, as the panel's motion: it closes in a paused run too.
    co_await RealSeconds(kSettingsCloseDelay);
    // Also closes a panel that has no RectTransform, for which UIMagic::Hide only logs an error
    // and leaves it open.
    SetShown(settingsUI, false);
}

void UIManager::ShowStoreUI() {
    SetShown(storeUI, true);
}

void UIManager::HideStoreUI() {
    SetShown(storeUI, false);
}

void UIManager::ShowCharacterSelectionScene() {
    SetShown(mainCanvas, false);
    SetShown(characterSelectionUI, true);
}

void UIManager::CloseCharacterSelectionScene() {
    SetShown(mainCanvas, true);
    SetShown(characterSelectionUI, false);
}

// A scene without the controller counts as having the feature off.
bool UIManager::DailyRewardEnabled() const {
    const Tarvo::DailyRewardController* daily = Tarvo::DailyRewardController::Instance();
    return daily && !daily->disable;
}

bool UIManager::SharingEnabled() const {
    return PremiumFeaturesManager::FeaturesOn();
}

// Ends for good once the feature is switched off. The loop's condition also covers
// DailyRewardTick, which uses the controller without a check of its own.
Sequence UIManager::CRDailyRewardTimer() {
    while (DailyRewardEnabled()) {
        DailyRewardTick();
        co_await Seconds(kDailyRewardTick);
    }
}

void UIManager::DailyRewardTick() {
    const Tarvo::DailyRewardController& daily = *Tarvo::DailyRewardController::Instance();
    // During a run a waiting reward is treated like one not yet due, which keeps the button off
    // the HUD.
    if (daily.CanRewardNow() && !IsPlaying()) {
        if (dailyRewardBtn && !dailyRewardBtn->activeSelf()) dailyRewardBtn->SetActive(true);
        // Comparing the text first makes the animation start once, when the label changes, and not
        // again at every tick.
        if (dailyRewardBtnText && dailyRewardBtnText->text != kGrabRewardText) {
            dailyRewardBtnText->text = kGrabRewardText;
            if (dailyRewardAnimator_) dailyRewardAnimator_->SetTrigger("activate");
        }
        return;
    }
    if (dailyRewardBtn && dailyRewardBtn->activeSelf()) dailyRewardBtn->SetActive(false);
    const Tarvo::TimeSpan left = daily.TimeUntilReward();
    if (left != lastDisplayedRewardTime_) {
        if (dailyRewardAnimator_) dailyRewardAnimator_->SetTrigger("deactivate");
        lastDisplayedRewardTime_ = left;
    }
}

void UIManager::GrabDailyReward() {
    Tarvo::DailyRewardController* daily = Tarvo::DailyRewardController::Instance();
    // Checked again on the press, because the button is refreshed only once a second and may be
    // out of date.
    if (!daily || !daily->CanRewardNow()) return;
    // Whole-number division rounds the reward down to a multiple of 5: 37 becomes 35, and anything
    // under 5 becomes 0.
    ShowRewardUI(daily->GetRandomReward() / 5 * 5);
    daily->ResetNextRewardTime();
}

void UIManager::ShowRewardUI(int reward) {
    if (!rewardUI) return;
    rewardUI->SetActive(true);
    if (auto* panel = rewardUI->GetComponent<Tarvo::RewardUIController>()) panel->Reward(reward);
}

// The panel's controller does the closing when there is one; only a panel without it is switched
// off directly.
void UIManager::HideRewardUI() {
    if (!rewardUI) return;
    if (auto* panel = rewardUI->GetComponent<Tarvo::RewardUIController>()) {
        panel->Close();
    } else {
        rewardUI->SetActive(false);
    }
}

void UIManager::ShowShareUI() {
    const Tarvo::ScreenshotSharer* sharer = Tarvo::ScreenshotSharer::Instance();
    // Without the screenshot service there is nothing to share.
    if (!sharer || sharer->disableSharing) return;
    // Handed over before the panel is switched on, so the picture is already set when it appears.
    if (shareUIController) shareUIController->ImgTex = sharer->CapturedScreenshot();
    SetShown(shareUI, true);
}

void UIManager::HideShareUI() {
    SetShown(shareUI, false);
}

void UIManager::ToggleSound() {
    if (Tarvo::SoundManager* sound = Tarvo::SoundManager::Instance()) {
        // Passing the current "off" state as the new "on" state flips the switch.
        sound->SetSoundOn(sound->IsSoundOff());
    }
    RedrawSoundSwitch();
}

void UIManager::ToggleMusic() {
    if (Tarvo::SoundManager* sound = Tarvo::SoundManager::Instance()) sound->ToggleMusic();
    RedrawMusicSwitch();
}

void UIManager::ToggleSmoothMotion() {
    const bool smooth = !lf::Application::smoothMotion();
    lf::Application::SetSmoothMotion(smooth);
    // Stored under the key that Start reads, so the choice holds for later starts.
    lf::Preferences::SetInt(kSmoothMotionKey, smooth ? 1 : 0);
    RedrawSmoothMotionSwitch();
}

void UIManager::RedrawSmoothMotionSwitch() {
    const bool smooth = lf::Application::smoothMotion();
    SetShown(smoothMotionOffBtn, !smooth);
    SetShown(smoothMotionOnBtn, smooth);
}

// Exactly one button of the pair is shown. With no sound service the switch reads as on; the music
// switch follows the same rule.
void UIManager::RedrawSoundSwitch() {
    const Tarvo::SoundManager* sound = Tarvo::SoundManager::Instance();
    const bool off = sound && sound->IsSoundOff();
    SetShown(soundOffBtn, off);
    SetShown(soundOnBtn, !off);
}

void UIManager::RedrawMusicSwitch() {
    const Tarvo::SoundManager* sound = Tarvo::SoundManager::Instance();
    const bool off = sound && sound->IsMusicOff();
    SetShown(musicOffBtn, off);
    SetShown(musicOnBtn, !off);
}

void UIManager::RateApp() {
    Tarvo::Utilities::RateApp();
}

void UIManager::OpenTwitterPage() {
    Tarvo::Utilities::OpenTwitterPage();
}

void UIManager::OpenFacebookPage() {
    Tarvo::Utilities::OpenFacebookPage();
}

void UIManager::ButtonClickSound() {
    Tarvo::Utilities::ButtonClickSound();
}

// The pages run from the sideways swipe to the upward swipe, the rockets and the cards. Each later
// step hides only the page just before it, so they have to be called in that order.
void UIManager::ShowTutorial() {
    SetShown(tutorial, true);
    SetShown(swipeLR, true);
    SetShown(swipeUp, false);
    SetShown(rocketsPage, false);
    SetShown(cardsPage, false);
}

void UIManager::ShowSwipeup() {
    SetShown(swipeLR, false);
    SetShown(swipeUp, true);
}

void UIManager::ShowRocketsPage() {
    SetShown(swipeUp, false);
    SetShown(rocketsPage, true);
}

void UIManager::ShowCardsPage() {
    SetShown(rocketsPage, false);
    SetShown(cardsPage, true);
}

void UIManager::HideTutorial() {
    SetShown(tutorial, false);
}

void UIManager::hiderevivebutton() {
    SetShown(revive, false);
}

// Only ever shows the button. Taking it away is left to hiderevivebutton, showreviveui and the
// per-frame check.
void UIManager::showrrevivebutton() {
    if (RewardedAdvertReady()) SetShown(revive, true);
}

bool UIManager::RewardedAdvertReady() const {
    const AdManager* ads = AdManager::Instance();
    return ads && ads->rewardBasedVideo && ads->rewardBasedVideo->CanShowAd();
}

// An advert that failed to open, or was closed before its reward, is reloaded: until then the
// button could revive nobody, and once it is back the revival is on offer again.
void UIManager::KeepReviveWithItsAdvert() {
    // ShowGameOverUI is what turns the restart button on, so an active one means that the screen
    // is up. The state alone would not do: it is GameOver from the start of the 1.2-second delay,
    // and the revive button would appear before its screen.
    if (!revive || !restartBtn || !restartBtn->activeSelf()) return;
    // The restart button can stay active after the state has moved on, so the state is checked as
    // well.
    if (GameManager::Instance()->GameState() != GameState::GameOver) return;
    SetShown(revive, RewardedAdvertReady());
}
