/*
 * Turns key and pad presses into button clicks, focus moves and steps back. Each frame Update
 * handles going back first, then asks OpenScope which screen or panel owns the focus and hands the
 * answer to the focus object. Without a scope the fire keys work; with one, Navigate and the
 * confirm keys do. The order of kPanels settles which open panel counts as topmost, both for
 * closing and for the focus.
 */
#include "ui/DesktopKeys.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/system/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonFocus.h"
#include "run/GameManager.h"
#include "ui/UIManager.h"

using namespace lf;

namespace {

// The panels that going back closes, topmost first. The share card belongs to the game-over
// screen: its buttons take that screen's focus.
struct Panel {
    // Pointers to members, so the table stays constant and is applied to whichever UIManager
    // screens refers to.
    Ref<GameObject> UIManager::*element;
    void (UIManager::*close)();
    // When false, OpenScope skips the panel, but CloseOpenPanel still closes it.
    bool ownFocus;
};
constexpr Panel kPanels[] = {
    {&UIManager::characterSelectionUI, &UIManager::CloseCharacterSelectionScene, true},
    {&UIManager::rewardUI, &UIManager::HideRewardUI, true},
    {&UIManager::storeUI, &UIManager::HideStoreUI, true},
    {&UIManager::settingsUI, &UIManager::HideSettingsUI, true},
    {&UIManager::tutorial, &UIManager::HideTutorial, true},
    {&UIManager::shareUI, &UIManager::HideShareUI, false},
};

bool IsOpen(const Ref<GameObject>& panel) {
    // A panel under an inactive parent counts as closed, even if it is switched on itself.
    return panel && panel->activeInHierarchy();
}

// Only a button a tap could press: shown and interactive.
bool Press(const Ref<Button>& button) {
    if (!button || !button->IsInteractive()) return false;
    button->Click();
    return true;
}

// Space both fires and confirms. Update returns before the confirm check when there is no scope,
// so one press never does both.
bool FirePressed() {
    return Input::GetKeyDown(Key::Space) || Input::GetPadButtonDown(PadButton::West) ||
           Input::GetPadButtonDown(PadButton::LeftShoulder) ||
           Input::GetPadButtonDown(PadButton::RightShoulder);
}

bool ConfirmPressed() {
    return Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::Space) ||
           Input::GetPadButtonDown(PadButton::South);
}

bool Pressed(Key key, PadButton button) {
    return Input::GetKeyDown(key) || Input::GetPadButtonDown(button);
}

}  // namespace

void DesktopKeys::Start() {
    // Left and Right press these directly, so the focus passes them by.
    for (const Ref<Button>& browse : {previousCharacterButton, nextCharacterButton}) {
        if (browse) browse->navigable = false;
    }
}

void DesktopKeys::Update() {
    // Both references are used unchecked further down, also by the helpers called from here.
    if (!screens || !focus) return;
    // Going back comes before OpenScope, so a panel that closes at once no longer holds the focus
    // in this frame. The settings panel stays open until its pop out ends.
    if (Input::GetKeyDown(Key::Escape)) Back(true);
    if (Input::GetPadButtonDown(PadButton::East)) Back(false);
    const Scope scope = OpenScope();
    focus->SetScope(scope.root, scope.preferred);
    if (!scope.root) {
        // There is no scope between the end of a run and the game-over screen either, so the state
        // is checked as well.
        if (FirePressed() && GameManager::Instance()->GameState() == GameState::Playing) {
            Press(fireButton);
        }
        return;
    }
    const bool browsing = IsOpen(screens->characterSelectionUI);
    Navigate(browsing);
    if (ConfirmPressed()) focus->Press();
}

DesktopKeys::Scope DesktopKeys::OpenScope() const {
    UIManager& ui = *screens;
    for (const Panel& panel : kPanels) {
        const Ref<GameObject>& element = ui.*panel.element;
        if (!panel.ownFocus || !IsOpen(element)) continue;
        Button* preferred = nullptr;
        if (element == ui.characterSelectionUI) {
            // The first button that can take the focus wins: if choose cannot and buy can, buy is
            // preferred. If none can, preferred stays null.
            for (const Ref<Button>& action : {chooseButton, buyButton, lockedButton}) {
                if (!preferred && action && ButtonFocus::CanFocus(*action))
                    preferred = action.get();
            }
        }
        return {&element->transform(), preferred};
    }
    if (!IsOpen(ui.mainCanvas)) return {};
    if (IsOpen(ui.playBtn)) return {&ui.mainCanvas->transform(), playButton.get()};
    if (IsOpen(ui.restartBtn)) return {&ui.mainCanvas->transform(), restartButton.get()};
    // The empty scope is what tells Update that the fire keys apply.
    return {};
}

void DesktopKeys::Navigate(bool browsing) {
    if (browsing) {
        if (Pressed(Key::LeftArrow, PadButton::DPadLeft)) Press(previousCharacterButton);
        if (Pressed(Key::RightArrow, PadButton::DPadRight)) Press(nextCharacterButton);
    } else {
        if (Pressed(Key::LeftArrow, PadButton::DPadLeft)) focus->Move(FocusDirection::Left);
        if (Pressed(Key::RightArrow, PadButton::DPadRight)) focus->Move(FocusDirection::Right);
    }
    if (Pressed(Key::UpArrow, PadButton::DPadUp)) focus->Move(FocusDirection::Up);
    if (Pressed(Key::DownArrow, PadButton::DPadDown)) focus->Move(FocusDirection::Down);
}

// The one way back, for Escape and the pad alike. Only the keyboard quits: a pad's East button
// pressed once too often must not close the game.
void DesktopKeys::Back(bool fromKeyboard) {
    // Closing comes first in the condition, so Escape quits only when no panel of the table was
    // open.
    if (!CloseOpenPanel() && fromKeyboard) Application::Quit();
}

bool DesktopKeys::CloseOpenPanel() {
    for (const Panel& panel : kPanels) {
        if (IsOpen(screens.get()->*panel.element)) {
            (screens.get()->*panel.close)();
            // One panel per press: the return leaves those further down the table open.
            return true;
        }
    }
    return false;
}
