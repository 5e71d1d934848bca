/*
 * Assembles the interface in one pass: the controller comes first, each builder then fills in its
 * fields, and the keyboard is wired last. The buttons that the builders return travel through
 * KeyedButtons into DesktopKeys, so the keys can be set up only once the screens exist.
 */
#include "content/ui/Interface.h"

#include "characters/CharacterScroller.h"
#include "content/Palette.h"
#include "content/Tuning.h"
#include "content/ui/Screens.h"
#include "content/ui/Widgets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonFocus.h"
#include "platform/ui/Canvas.h"
#include "ui/DesktopKeys.h"
#include "ui/UIMagic.h"
#include "ui/UIManager.h"

using namespace lf;

namespace content::ui {

namespace {

// The main canvas has order 0, so the selection screen lies over it, and 2 to 9 stay free for
// canvases that must remain under the focus frame.
constexpr int kSelectionCanvasOrder = 1;
constexpr int kFocusCanvasOrder = 10;

Transform& CreateCanvas(const char* name, int sortingOrder) {
    GameObject& object = GameObject::Create(name);
    object.AddComponent<Canvas>().sortingOrder = sortingOrder;
    return object.transform();
}

// Over every canvas, so the frame shows around a button of any screen.
ButtonFocus& CreateFocus() {
    ButtonFocus& focus =
        CreateCanvas("FocusCanvas", kFocusCanvasOrder).gameObject().AddComponent<ButtonFocus>();
    focus.color = content::palette::kFocus;
    return focus;
}

// The buttons that the keys press, as the screens built them.
struct KeyedButtons {
    Button& fire;
    Button& play;
    Button& restart;
    Button& resume;
    // Stands for five buttons, which BuildSelectionScreen must have stored in its fields before
    // CreateDesktopKeys reads them.
    const CharacterScroller& carousel;
};

void CreateDesktopKeys(UIManager& screens, const KeyedButtons& buttons) {
    DesktopKeys& keys = screens.gameObject().AddComponent<DesktopKeys>();
    keys.screens = screens;
    keys.focus = CreateFocus();
    keys.playButton = buttons.play;
    keys.restartButton = buttons.restart;
    keys.fireButton = buttons.fire;
    keys.resumeButton = buttons.resume;
    const CharacterScroller& carousel = buttons.carousel;
    keys.previousCharacterButton = carousel.previousButton;
    keys.nextCharacterButton = carousel.nextButton;
    // Choose, buy and locked stand in one place on the selection screen, so the keys get all three
    // rather than the one showing.
    keys.chooseButton = carousel.selectButon;
    keys.buyButton = carousel.unlockButton;
    keys.lockedButton = carousel.lockButton;
}

}  // namespace

UIManager& BuildInterface(PlayerController& player) {
    GameObject::Create("UIMagic").AddComponent<UIMagic>();
    UIManager& screens = GameObject::Create("UIManager").AddComponent<UIManager>();
    // The game-over message quotes the same constant, so the bar's maximum and the points promised
    // per card stay equal.
    screens.maxScoreForSlider = content::tuning::kPointsPerBoosterFill;
    Transform& main = CreateCanvas("MainCanvas", 0);
    screens.mainCanvas = main.gameObject();
    // First on the main canvas, so the later screens and panels draw over the HUD.
    Button& fire = BuildHud(main, screens, player);
    BuildHeader(main, screens);
    Button& play = BuildStartScreen(main, screens);
    Button& restart = BuildGameOverScreen(main, screens);
    // Part of the game-over screen: under every panel that its menu opens.
    BuildSharePanel(main, screens);
    BuildTutorial(main, screens);
    Button& resume = BuildPausePanel(main, screens);
    BuildSettingsPanel(main, screens);
    BuildStorePanel(main, screens);
    BuildRewardPanel(main, screens);
    const CharacterScroller& carousel = BuildSelectionScreen(
        CreateCanvas("CharacterSelectionCanvas", kSelectionCanvasOrder), screens);
    // The order must match the fields of KeyedButtons: the first four are all Button&, so a swap
    // would still compile and tie keys to the wrong button.
    CreateDesktopKeys(screens, {fire, play, restart, resume, carousel});
    return screens;
}

}  // namespace content::ui
