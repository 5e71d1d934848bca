#include "content/Palette.h"
#include "content/Tuning.h"
#include "content/ui/Screens.h"
#include "content/ui/Widgets.h"
#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "run/GameManager.h"
#include "ui/ButtonPopAndBeat.h"
#include "ui/HeartbeatEffect.h"
#include "ui/UIManager.h"

using namespace lf;
namespace pal = content::palette;

namespace content::ui {

namespace {

void RevivePlayer() {
    GameManager::Instance()->RevivePlayer();
}

void BuildNewBestBadge(Transform& canvas, UIManager& screens) {
    Image& badge = Panel("NewBestScore", canvas, kTop, {0, -450}, {400, 90}, pal::kWarningYellow);
    Text& text = Label("Label", badge.transform(), kCentre, {0, 0}, {400, 90}, "NEW BEST!", 56,
                       pal::kAsphalt);
    text.shadowColor = {0, 0, 0, 0};
    badge.gameObject().AddComponent<HeartbeatEffect>();
    screens.newBestScore = badge.gameObject();
}

// The heading and the restart button come and go together.
void BuildRestart(Transform& canvas, UIManager& screens) {
    RectTransform& group = FullGroup("Restart", canvas);
    // Under the heading, the cards and their messages, whatever the camera looks at.
    Panel("Backing", group.transform(), kCentre, {0, 150}, {1080, 560}, pal::kBacking);
    Label("GameOver", group.transform(), kCentre, {0, 350}, {1000, 160}, "GAME OVER", 130);
    Button& restart = TextButton("RestartButton", group.transform(), kCentre, {0, -300}, {560, 180},
                                 "RESTART", pal::kPlay, 90);
    // The keys inside the button: below it the revive button may stand.
    restart.transform()
        .Find("Label")
        ->gameObject()
        .GetComponent<RectTransform>()
        ->anchoredPosition = {0, 20};
    Label("Keys", restart.transform(), kCentre, {0, -58}, {560, 50}, "ENTER or SPACE", 32,
          pal::kHint);
    restart.onClick.Add(screens, &UIManager::RestartGame);
    restart.gameObject().AddComponent<ButtonPopAndBeat>();
    screens.restartBtn = group.gameObject();
}

void BuildCards(Transform& canvas, UIManager& screens) {
    RectTransform& card = Group("FinalCard", canvas, kCentre, {0, 170}, {420, 200});
    CardIcon("CardIcon", card.transform(), kLeft, {90, 0}, 180);
    Text& count = Label("BoosterCount", card.transform(), kLeft, {300, 0}, {220, 130}, "x 0", 96);
    screens.finalCard = card.gameObject();
    screens.boosterCountText1 = count;
    screens.BOOSTERMESSAGE = Label(
        "BoosterMessage", canvas, kCentre, {0, 10}, {1040, 90},
        lf::Format("Every {0} points earn a card.", content::tuning::kPointsPerBoosterFill), 56);
    screens.shopvisit = Label("ShopVisit", canvas, kCentre, {0, -70}, {1040, 80},
                              "Cards and coins buy new cars: tap CARS.", 40, pal::kHint);
}

void BuildTopSpeedNote(Transform& canvas, UIManager& screens) {
    Image& note = Panel("VelocityNote", canvas, kTopLeft, {170, -198}, {280, 56}, pal::kAction);
    Label("Label", note.transform(), kCentre, {0, 0}, {280, 56}, "TOP SPEED", 38);
    // Only the game-over screen shows it.
    note.gameObject().SetActive(false);
    screens.velocityNote = note.gameObject();
}

void BuildRevive(Transform& canvas, UIManager& screens) {
    Button& revive = TextButton("ReviveButton", canvas, kCentre, {0, -480}, {560, 100},
                                "REVIVE - WATCH AD", pal::kCard, 46);
    revive.onClick.Add([] { RevivePlayer(); });
    revive.gameObject().AddComponent<ButtonPopAndBeat>();
    screens.revive = revive.gameObject();
    Button& watch = TextButton("WatchAdButton", canvas, kCentre, {0, -480}, {560, 100}, "WATCH AD",
                               pal::kCard, 46);
    watch.gameObject().SetActive(false);
    screens.watchRewardedAdBtn = watch.gameObject();
}

}  // namespace

void BuildGameOverScreen(Transform& canvas, UIManager& screens) {
    BuildNewBestBadge(canvas, screens);
    BuildRestart(canvas, screens);
    BuildCards(canvas, screens);
    BuildTopSpeedNote(canvas, screens);
    BuildRevive(canvas, screens);
}

}  // namespace content::ui
