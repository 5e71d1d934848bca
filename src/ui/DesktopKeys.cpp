#include "ui/DesktopKeys.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/system/Application.h"
#include "platform/ui/Button.h"
#include "run/GameManager.h"
#include "ui/UIManager.h"

using namespace lf;

namespace {

bool IsOpen(const Ref<GameObject>& panel) {
    return panel && panel->activeInHierarchy();
}

GameManager* RunInPlay() {
    GameManager* run = GameManager::Instance();
    return run && run->GameState() == GameState::Playing ? run : nullptr;
}

bool RunPaused() {
    const GameManager* run = RunInPlay();
    return run && run->IsPaused();
}

// Only a button a tap could press: shown and interactive.
bool Press(const Ref<Button>& button) {
    if (!button || !button->IsInteractive()) return false;
    button->Click();
    return true;
}

}  // namespace

void DesktopKeys::Update() {
    if (!screens) return;
    if (Input::GetKeyDown(Key::P)) TogglePause();
    if (Input::GetKeyDown(Key::Escape)) Back();
    if (IsOpen(screens->characterSelectionUI)) {
        BrowseCharacters();
        return;
    }
    if (Input::GetKeyDown(Key::Return)) Confirm(false);
    if (Input::GetKeyDown(Key::Space)) Confirm(true);
}

void DesktopKeys::TogglePause() {
    if (RunPaused()) {
        Press(resumeButton);
    } else if (RunInPlay()) {
        screens->PauseGame();
    }
}

void DesktopKeys::Back() {
    if (CloseOpenPanel()) return;
    if (RunInPlay()) {
        screens->PauseGame();
        return;
    }
    Application::Quit();
}

void DesktopKeys::Confirm(bool space) {
    if (AdvanceTutorial() || AnyPanelOpen()) return;
    if (RunPaused()) {
        if (!space) Press(resumeButton);
        return;
    }
    if (space && GameManager::Instance()->GameState() == GameState::Playing) {
        Press(fireButton);
        return;
    }
    if (!Press(playButton)) Press(restartButton);
}

void DesktopKeys::BrowseCharacters() {
    if (Input::GetKeyDown(Key::LeftArrow)) Press(previousCharacterButton);
    if (Input::GetKeyDown(Key::RightArrow)) Press(nextCharacterButton);
    if (Input::GetKeyDown(Key::Return) && !Press(chooseButton)) Press(buyButton);
}

bool DesktopKeys::AdvanceTutorial() {
    if (!IsOpen(screens->tutorial)) return false;
    if (IsOpen(screens->swipeLR)) {
        screens->ShowSwipeup();
    } else {
        screens->HideTutorial();
    }
    return true;
}

bool DesktopKeys::CloseOpenPanel() {
    if (IsOpen(screens->tutorial)) {
        screens->HideTutorial();
    } else if (IsOpen(screens->settingsUI)) {
        screens->HideSettingsUI();
    } else if (IsOpen(screens->storeUI)) {
        screens->HideStoreUI();
    } else if (IsOpen(screens->rewardUI)) {
        screens->HideRewardUI();
    } else if (IsOpen(screens->shareUI)) {
        screens->HideShareUI();
    } else if (IsOpen(screens->characterSelectionUI)) {
        screens->CloseCharacterSelectionScene();
    } else if (RunPaused()) {
        Press(resumeButton);
    } else {
        return false;
    }
    return true;
}

// The share panel is part of the game-over screen: restart stays in reach beside it.
bool DesktopKeys::AnyPanelOpen() const {
    return IsOpen(screens->settingsUI) || IsOpen(screens->storeUI) || IsOpen(screens->rewardUI) ||
           IsOpen(screens->characterSelectionUI);
}
