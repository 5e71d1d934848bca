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

void BuildPausePanel(Transform& canvas, UIManager& screens) {
    RectTransform& pause = FullGroup("Pause", canvas);
    Dimmer(pause.transform());
    Image& card =
        Panel("Card", pause.transform(), {kCentre, {0, 40}, {800, 920}}, pal::kPanel, true);
    Transform& panel = card.transform();
    Label("Heading", panel, {kTop, {0, -100}, {760, 130}}, "PAUSED", 100, pal::kGold);
    const auto button = [&](const char* name, float y, const char* label, Color face,
                            void (UIManager::*handler)()) {
        TextButton(name, panel, {kCentre, {0, y}, {560, 150}}, label, face, 64)
            .onClick.Add(screens, handler);
    };
    button("ResumeButton", 170, "RESUME", pal::kPlay, &UIManager::ResumeGame);
    button("PauseSettingsButton", -20, "SETTINGS", pal::kAction, &UIManager::ShowSettingsUI);
    button("QuitButton", -210, "QUIT", pal::kQuiet, &UIManager::QuitToStartScreen);
    Label("Keys", panel, {kBottom, {0, 80}, {760, 60}}, "P, ESCAPE or ENTER to resume", 38,
          pal::kHint);
    pause.gameObject().SetActive(false);
    screens.pauseUI = pause.gameObject();
}

}  // namespace content::ui
