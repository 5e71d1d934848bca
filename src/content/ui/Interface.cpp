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

constexpr int kSelectionCanvasOrder = 1;
constexpr int kFocusCanvasOrder = 10;

Transform& CreateCanvas(const char* name, int sortingOrder) {
    GameObject& object = GameObject::Create(name);
    object.AddComponent<Canvas>().sortingOrder = sortingOrder;
    return object.transform();
}

Ref<Button> ButtonOf(const Ref<GameObject>& object, const char* path) {
    Transform* found = object->transform().Find(path);
    return found ? found->gameObject().GetComponent<Button>() : nullptr;
}

// Over every canvas, so the frame shows around a button of any screen.
ButtonFocus& CreateFocus() {
    ButtonFocus& focus =
        CreateCanvas("FocusCanvas", kFocusCanvasOrder).gameObject().AddComponent<ButtonFocus>();
    focus.color = content::palette::kFocus;
    return focus;
}

void CreateDesktopKeys(UIManager& screens) {
    DesktopKeys& keys = screens.gameObject().AddComponent<DesktopKeys>();
    keys.screens = screens;
    keys.focus = CreateFocus();
    keys.playButton = screens.playBtn->GetComponent<Button>();
    keys.restartButton = ButtonOf(screens.restartBtn, "RestartButton");
    keys.fireButton = screens.rocket->GetComponent<Button>();
    keys.resumeButton = ButtonOf(screens.pauseUI, "Card/ResumeButton");
    const CharacterScroller& carousel =
        *screens.characterSelectionUI->GetComponentInChildren<CharacterScroller>(true);
    keys.previousCharacterButton = carousel.previousButton;
    keys.nextCharacterButton = carousel.nextButton;
    keys.chooseButton = carousel.selectButon;
    keys.buyButton = carousel.unlockButton;
    keys.lockedButton = carousel.lockButton;
}

}  // namespace

UIManager& BuildInterface(PlayerController& player) {
    GameObject::Create("UIMagic").AddComponent<UIMagic>();
    UIManager& screens = GameObject::Create("UIManager").AddComponent<UIManager>();
    screens.maxScoreForSlider = content::tuning::kPointsPerBoosterFill;
    Transform& main = CreateCanvas("MainCanvas", 0);
    screens.mainCanvas = main.gameObject();
    BuildHud(main, screens, player);
    BuildHeader(main, screens);
    BuildStartScreen(main, screens);
    BuildGameOverScreen(main, screens);
    // Part of the game-over screen: under every panel that its menu opens.
    BuildSharePanel(main, screens);
    BuildTutorial(main, screens);
    BuildPausePanel(main, screens);
    BuildSettingsPanel(main, screens);
    BuildStorePanel(main, screens);
    BuildRewardPanel(main, screens);
    BuildSelectionScreen(CreateCanvas("CharacterSelectionCanvas", kSelectionCanvasOrder), screens);
    CreateDesktopKeys(screens);
    return screens;
}

}  // namespace content::ui
