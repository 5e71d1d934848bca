#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace lf {
class Button;
class ButtonFocus;
class Transform;
}  // namespace lf

class UIManager;

// The keyboard's and the game controller's way through the screens. On the start and
// game-over screens and in every panel the arrow keys or the d-pad move a visible focus among
// the buttons of the topmost open one, and Enter, Space or the pad's South button press it: a
// key does what a tap does. The focus starts on play, on restart, and in the garage on choose
// or buy; there Left and Right press previous and next instead. In a run Space and the pad's
// West or shoulder buttons fire a rocket. Escape and the pad's East button go back.
class DesktopKeys : public lf::Behaviour {
  public:
    lf::Ref<UIManager> screens;
    lf::Ref<lf::ButtonFocus> focus;
    lf::Ref<lf::Button> playButton;
    lf::Ref<lf::Button> restartButton;
    lf::Ref<lf::Button> fireButton;
    lf::Ref<lf::Button> previousCharacterButton;
    lf::Ref<lf::Button> nextCharacterButton;
    lf::Ref<lf::Button> chooseButton;
    lf::Ref<lf::Button> buyButton;
    lf::Ref<lf::Button> lockedButton;

    void Start() override;
    void Update() override;

  private:
    struct Scope {
        lf::Transform* root = nullptr;
        lf::Button* preferred = nullptr;
    };

    // The open screen or topmost open panel whose buttons take the focus; none in a run.
    Scope OpenScope() const;
    void Navigate(bool browsing);
    // Closes the topmost open panel; from the keyboard with none open, quits.
    void Back(bool fromKeyboard);
    // Closes the topmost open panel; false when none is open.
    bool CloseOpenPanel();
};
