/*
 * Builds the title, the play button, the daily reward button and the menu row of the start screen.
 * Each is a separate child of the canvas and its object goes into a UIManager field, so they can
 * be shown and hidden apart, which the game-over screen relies on. The handlers are UIManager
 * methods, and the play button is also returned to the caller.
 */
#include "content/Palette.h"
#include "content/ui/Screens.h"
#include "content/ui/Widgets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/ButtonPopAndBeat.h"
#include "ui/UIManager.h"

using namespace lf;
namespace pal = content::palette;

namespace content::ui {

namespace {

void BuildTitle(Transform& canvas, UIManager& screens) {
    RectTransform& title = Group("Title", canvas, {kCentre, {0, 470}, {1000, 360}});
    const auto [name, tagline] = Column({kCentre, {0, 20}, {1000, 300}}, {220, 80}, 0);
    Label("Name", title.transform(), name, "LANEFIRE", 190, pal::kGold);
    Label("Tagline", title.transform(), tagline, "THE ENDLESS HIGHWAY", 56, pal::kHint);
    screens.title = title.gameObject();
}

Button& BuildPlayButton(Transform& canvas, UIManager& screens) {
    Button& play = TextButton("PlayButton", canvas, Centred({560, 220}), "PLAY", pal::kPlay, 110);
    // A child of the button, so it hides and scales with it. It spans 140 to 200 below the
    // button's centre; the face ends at 110 and the edge at 120, which leaves 20 clear.
    Label("Keys", play.transform(), {kCentre, {0, -170}, {560, 60}}, "ENTER or SPACE", 40,
          pal::kHint);
    play.onClick.Add(screens, &UIManager::StartGame);
    play.gameObject().AddComponent<ButtonPopAndBeat>();
    screens.playBtn = play.gameObject();
    return play;
}

void BuildDailyRewardButton(Transform& canvas, UIManager& screens) {
    // Low enough to clear the restart and revive buttons of the game-over screen, which shows
    // it too.
    Button& reward = TextButton("DailyRewardButton", canvas, {kCentre, {0, -590}, {640, 90}},
                                "DAILY REWARD", pal::kCard, 48);
    reward.onClick.Add(screens, &UIManager::GrabDailyReward);
    Animator& animator = reward.gameObject().AddComponent<Animator>();
    // The trigger names are plain strings that the compiler cannot check, so code that fires them
    // must spell them the same way.
    animator.AddTrigger("activate", {.kind = MotionKind::Pulse, .duration = 0.8f, .scale = 1.1f});
    animator.AddTrigger("deactivate", {.kind = MotionKind::Pop, .duration = 0.2f, .scale = 0.9f});
    screens.dailyRewardBtn = reward.gameObject();
    // Kept beside the object so that the caption can be changed without searching for it.
    screens.dailyRewardBtnText = LabelOf(reward);
}

// Shown on the start screen and again on the game-over screen.
void BuildMenuButtons(Transform& canvas, UIManager& screens) {
    // Clear of a banner at the bottom of the screen.
    RectTransform& menu = Group("MenuButtons", canvas, Inset(kBottom, {0, 170}, {1040, 160}));
    // Three widths of 320 and two gaps of 30 take 1020 of the 1040, so a fourth button would need
    // narrower ones.
    const auto [settings, store, cars] = Row(Centred({1040, 140}), {320, 320, 320}, 30);
    const auto add = [&](const char* name, const Place& place, const char* label,
                         void (UIManager::*handler)()) {
        TextButton(name, menu.transform(), place, label, pal::kAction, 50)
            .onClick.Add(screens, handler);
    };
    add("SettingsButton", settings, "SETTINGS", &UIManager::ShowSettingsUI);
    add("StoreButton", store, "STORE", &UIManager::ShowStoreUI);
    add("CharactersButton", cars, "CARS", &UIManager::ShowCharacterSelectionScene);
    screens.menuButtons = menu.gameObject();
}

}  // namespace

Button& BuildStartScreen(Transform& canvas, UIManager& screens) {
    BuildTitle(canvas, screens);
    Button& play = BuildPlayButton(canvas, screens);
    BuildDailyRewardButton(canvas, screens);
    BuildMenuButtons(canvas, screens);
    return play;
}

}  // namespace content::ui
