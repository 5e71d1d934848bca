#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace lf {
class Button;
}  // namespace lf

class UIManager;

// The keyboard's way through the screens: Enter or Space presses the play button and the
// restart button, Space fires a rocket in a run, P pauses a run and resumes it, Escape closes
// the open panel, pauses a run, and quits only from a screen with no panel open. A paused run
// resumes on P, Escape or Enter, and Space fires nothing. On the selection screen Left and
// Right press previous and next, and Enter presses choose or buy. Keys press the buttons
// themselves, so a key does what a tap does.
class DesktopKeys : public lf::Behaviour {
  public:
    lf::Ref<UIManager> screens;
    lf::Ref<lf::Button> playButton;
    lf::Ref<lf::Button> restartButton;
    lf::Ref<lf::Button> fireButton;
    lf::Ref<lf::Button> resumeButton;
    lf::Ref<lf::Button> previousCharacterButton;
    lf::Ref<lf::Button> nextCharacterButton;
    lf::Ref<lf::Button> chooseButton;
    lf::Ref<lf::Button> buyButton;

    void Update() override;

  private:
    void Confirm(bool space);
    void TogglePause();
    void Back();
    void BrowseCharacters();
    bool AdvanceTutorial();
    // Closes the topmost open panel; false when none is open.
    bool CloseOpenPanel();
    bool AnyPanelOpen() const;
};
