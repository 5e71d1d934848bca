#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SceneContext.h"
#include "platform/core/Sequence.h"
#include "run/GameState.h"
#include "services/DateTime.h"

namespace lf {
class Animator;
class Slider;
class Text;
}  // namespace lf

class PlayerController;
class ShareUIController;

// The interface: the start screen, the HUD of a run, the game-over screen, the revival and
// the panels. It switches the scene's elements as the run state changes, keeps the HUD
// numbers current, fills the booster bar and counts the cards it earns, and offers the
// handlers the buttons call. The last one created takes the place.
class UIManager : public lf::Behaviour {
  public:
    static UIManager* instance() { return lf::FindSceneInstance<UIManager>(); }
    // 1 or 0 in the preference store; none stored counts as on.
    static constexpr const char* kSmoothMotionKey = "SmoothMotion";

    lf::Ref<PlayerController> playerController;
    lf::Ref<lf::GameObject> mainCanvas;
    lf::Ref<lf::GameObject> characterSelectionUI;
    lf::Ref<lf::GameObject> header;
    lf::Ref<lf::GameObject> title;
    // Its object also carries the score animator.
    lf::Ref<lf::Text> score;
    lf::Ref<lf::Text> bestScore;
    lf::Ref<lf::Text> coinText;
    lf::Ref<lf::GameObject> newBestScore;
    lf::Ref<lf::GameObject> playBtn;
    lf::Ref<lf::GameObject> restartBtn;
    lf::Ref<lf::GameObject> menuButtons;
    // Carries the daily-reward animator.
    lf::Ref<lf::GameObject> dailyRewardBtn;
    lf::Ref<lf::Text> dailyRewardBtnText;
    lf::Ref<lf::GameObject> rewardUI;
    lf::Ref<lf::GameObject> settingsUI;
    lf::Ref<lf::GameObject> soundOnBtn;
    lf::Ref<lf::GameObject> soundOffBtn;
    lf::Ref<lf::GameObject> musicOnBtn;
    lf::Ref<lf::GameObject> musicOffBtn;
    lf::Ref<lf::GameObject> smoothMotionOnBtn;
    lf::Ref<lf::GameObject> smoothMotionOffBtn;
    lf::Ref<lf::GameObject> tutorial;
    lf::Ref<lf::GameObject> swipeLR;
    lf::Ref<lf::GameObject> swipeUp;
    // The tutorial's pages after the swipes: rockets and coins, then cards and new cars.
    lf::Ref<lf::GameObject> rocketsPage;
    lf::Ref<lf::GameObject> cardsPage;
    lf::Ref<lf::GameObject> velocityBoard;
    lf::Ref<lf::Text> velocityText;
    lf::Ref<lf::GameObject> velocityNote;
    lf::Ref<lf::GameObject> watchRewardedAdBtn;
    lf::Ref<lf::GameObject> storeUI;
    lf::Ref<lf::GameObject> shareUI;
    lf::Ref<ShareUIController> shareUIController;
    // The booster bar; may be unset.
    lf::Ref<lf::Slider> scoreSlider;
    lf::Ref<lf::Text> boosterCountText;
    lf::Ref<lf::GameObject> card;
    lf::Ref<lf::GameObject> finalCard;
    lf::Ref<lf::Text> boosterCountText1;
    lf::Ref<lf::Text> BOOSTERMESSAGE;
    lf::Ref<lf::Text> shopvisit;
    // The game-over screen's coins of the run, and the cars that its cards went to.
    lf::Ref<lf::GameObject> runCoins;
    lf::Ref<lf::Text> runCoinsText;
    lf::Ref<lf::Text> cardsForCarsText;
    lf::Ref<lf::GameObject> revive;
    // The speed gauge; may be unset.
    lf::Ref<lf::Slider> maxspeed;
    lf::Ref<lf::GameObject> boostText;
    lf::Ref<lf::GameObject> rocket;
    lf::Ref<lf::GameObject> bullet;
    // Shown while the player pauses a run: resume, settings, quit.
    lf::Ref<lf::GameObject> pauseUI;

    // Points that fill the booster bar.
    int maxScoreForSlider = 100;

    void Awake() override;
    // Subscribes to the run, vehicle, score, booster and coin events while enabled.
    void OnEnable() override;
    void OnDisable() override;
    // Runs before the run controller's start-up, which may move a restarted run to Playing.
    void Start() override;
    void Update() override;

    // The screens.
    void Reset();
    void ShowStartUI();
    void ShowGameUI();
    // The HUD again when the run controller announces a revival.
    void showreviveui();
    void ShowGameOverUI();

    // Fed by the vehicle's speed reports and by every frame of a run.
    void UpdateMaxSpeedSlider(float currentSpeed);

    // Button handlers.
    void StartGame();
    void RestartGame();
    void EndGame();
    void ShowSettingsUI();
    void HideSettingsUI();
    void ShowStoreUI();
    void HideStoreUI();
    void ShowCharacterSelectionScene();
    void CloseCharacterSelectionScene();
    void GrabDailyReward();
    void ShowRewardUI(int reward);
    void HideRewardUI();
    void ShowShareUI();
    void HideShareUI();
    void ToggleSound();
    void ToggleMusic();
    // Drawing at the display's rate, between the game's frames; remembered.
    void ToggleSmoothMotion();
    void RateApp();
    void OpenTwitterPage();
    void OpenFacebookPage();
    void ButtonClickSound();
    void ShowTutorial();
    void ShowSwipeup();
    void ShowRocketsPage();
    void ShowCardsPage();
    void HideTutorial();
    void hiderevivebutton();
    void showrrevivebutton();
    void PauseGame();
    void ResumeGame();
    // Back to the start screen with the saved character; the run counts as a game over.
    void QuitToStartScreen();

    // What the run has shown so far, for anyone who needs to read it back.
    int boosterFillCount() const { return boosterFillCount_; }
    int boosterFillCount1() const { return boosterFillCount1_; }
    float topSpeed() const { return maxSpeed_; }
    // Coins paid into the wallet while this scene's run was playing, revivals included.
    long long runCoinCount() const { return runCoins_; }
    bool boostTextActive() const { return boostTextActive_; }

  private:
    void GameManager_GameStateChanged(GameState newState, GameState oldState);
    void GameManager_PauseChanged(bool paused);
    void OnScoreUpdated(int newScore);
    void OnBoosterProgressUpdated(int newScore);
    void IncrementBoosterFillCount();
    void IncrementBoosterFillCount1();
    void OnCoinsUpdated(int newCoins);
    void CountRunCoins(int newCoins);
    // The cards each character holds before a game over gives its cards.
    void RememberCards();
    void WriteCardsForCars();

    bool IsPlaying() const;
    void ShowPlayTime();
    void RedrawSoundSwitch();
    void RedrawMusicSwitch();
    void RedrawSmoothMotionSwitch();
    void ShowBars(bool shown);
    void Pulse(lf::GameObject* element);
    bool DailyRewardEnabled() const;
    bool SharingEnabled() const;
    bool RewardedAdvertReady() const;
    void KeepReviveWithItsAdvert();

    lf::Sequence CRHideSettingsUI();
    lf::Sequence CRShowBoostText();
    void EndBoostText();
    lf::Sequence CRRefillBoosterBar();
    lf::Sequence CRSpeedTextTimer();
    lf::Sequence CRDailyRewardTimer();
    void DailyRewardTick();

    int boosterProgress_ = 0;
    int lastScore_ = 0;
    int boosterFillCount_ = 0;
    int boosterFillCount1_ = 0;
    bool boostTextActive_ = false;
    lf::SequenceHandle boostTextTimer_;
    float maxSpeed_ = 0;
    int lastDisplayedScore_ = -1;
    int lastDisplayedHighScore_ = -1;
    int lastDisplayedCoins_ = -1;
    int walletBalance_ = 0;
    long long runCoins_ = 0;
    std::vector<int> cardsBefore_;
    Tarvo::TimeSpan lastDisplayedRewardTime_{0};
    lf::Ref<lf::Animator> scoreAnimator_;
    lf::Ref<lf::Animator> dailyRewardAnimator_;
};
