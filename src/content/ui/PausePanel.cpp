/*
 * Builds the pause panel, hidden, as a full-size group with a dimmer behind a card of three
 * buttons that call the controller. The controller keeps the group to show and hide it, while the
 * resume button goes back to the caller for the desktop keys.
 */
#include "content/Palette.h"
#include "content/ui/Screens.h"
#include "content/ui/Widgets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UIManager.h"

using namespace lf;
namespace pal = content::palette;

namespace content::ui {

Button& BuildPausePanel(Transform& canvas, UIManager& screens) {
    RectTransform& pause = FullGroup("Pause", canvas);
    Dimmer(pause.transform());
    Image& card =
        Panel("Card", pause.transform(), {kCentre, {0, 40}, {800, 920}}, pal::kPanel, true);
    Transform& panel = card.transform();
    Label("Heading", panel, Inset(kTop, {0, 35}, {760, 130}), "PAUSED", 100, pal::kGold);
    // Three heights of 150 and two gaps of 40 fill the 530 exactly, which puts the centres at y
    // 170, -20 and -210.
    const auto [resume, settings, quit] =
        Column({kCentre, {0, -20}, {560, 530}}, {150, 150, 150}, 40);
    // The explicit Button& matters: a deduced return type would be Button by value, not the button
    // that stands in the panel.
    const auto button = [&](const char* name, const Place& place, const char* label, Color face,
                            void (UIManager::*handler)()) -> Button& {
        Button& button = TextButton(name, panel, place, label, face, 64);
        button.onClick.Add(screens, handler);
        return button;
    };
    Button& resumeButton =
        button("ResumeButton", resume, "RESUME", pal::kPlay, &UIManager::ResumeGame);
    button("PauseSettingsButton", settings, "SETTINGS", pal::kAction, &UIManager::ShowSettingsUI);
    button("QuitButton", quit, "QUIT", pal::kQuiet, &UIManager::QuitToStartScreen);
    Label("Keys", panel, Inset(kBottom, {0, 50}, {760, 60}), "P, ESCAPE or ENTER to resume", 38,
          pal::kHint);
    pause.gameObject().SetActive(false);
    screens.pauseUI = pause.gameObject();
    return resumeButton;
}

}  // namespace content::ui
