#include <tuple>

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
    Image& badge = Panel("NewBestScore", canvas, {kTop, {0, -450}, {400, 90}}, pal::kWarningYellow);
    Text& text = Label("Label", badge.transform(), {kCentre, {0, 0}, {400, 90}}, "NEW BEST!", 56,
                       pal::kAsphalt);
    text.shadowColor = {0, 0, 0, 0};
    badge.gameObject().AddComponent<HeartbeatEffect>();
    screens.newBestScore = badge.gameObject();
}

// Everything the screen reports stands between the heading and the share strip, above restart,
// so nothing covers it; the numbers have room for ten digits.
constexpr float kCellX = 270;
constexpr float kCaptionY = 282;
constexpr float kCellY = 215;

// The heading, the captions of the run's figures and the restart button come and go together.
void BuildRestart(Transform& canvas, UIManager& screens) {
    RectTransform& group = FullGroup("Restart", canvas);
    // Under the heading and the figures, whatever the camera looks at.
    Panel("Backing", group.transform(), {kCentre, {0, 222}, {1080, 480}}, pal::kBacking);
    Label("GameOver", group.transform(), {kCentre, {0, 385}, {1000, 130}}, "GAME OVER", 112);
    // Over the left edge of their figures' icons.
    for (const auto& [name, x, caption] : {std::tuple{"CoinsCaption", -kCellX, "COINS THIS RUN"},
                                           std::tuple{"CardsCaption", kCellX, "CARDS EARNED"}}) {
        Text& text = Label(name, group.transform(), {kCentre, {x, kCaptionY}, {480, 44}}, caption,
                           34, pal::kHint);
        text.alignment = TextAlign::MiddleLeft;
    }
    Button& restart = TextButton("RestartButton", group.transform(),
                                 {kCentre, {0, -300}, {560, 180}}, "RESTART", pal::kPlay, 90);
    // The keys inside the button: below it the revive button may stand.
    restart.transform()
        .Find("Label")
        ->gameObject()
        .GetComponent<RectTransform>()
        ->anchoredPosition = {0, 20};
    Label("Keys", restart.transform(), {kCentre, {0, -58}, {560, 50}}, "ENTER or SPACE", 32,
          pal::kHint);
    restart.onClick.Add(screens, &UIManager::RestartGame);
    restart.gameObject().AddComponent<ButtonPopAndBeat>();
    screens.restartBtn = group.gameObject();
}

// The coins picked up in the run, beside the header's balance.
void BuildRunCoins(Transform& canvas, UIManager& screens) {
    RectTransform& cell = Group("RunCoins", canvas, {kCentre, {-kCellX, kCellY}, {480, 84}});
    CoinIcon(cell.transform(), kLeft, {32, 0}, 64);
    Text& count = Label("Count", cell.transform(), {kLeft, {290, 0}, {400, 84}}, "0", 60);
    count.alignment = TextAlign::MiddleLeft;
    screens.runCoins = cell.gameObject();
    screens.runCoinsText = count;
}

void BuildCards(Transform& canvas, UIManager& screens) {
    RectTransform& card = Group("FinalCard", canvas, {kCentre, {kCellX, kCellY}, {480, 84}});
    CardIcon("CardIcon", card.transform(), kLeft, {30, 0}, 84);
    Text& count = Label("BoosterCount", card.transform(), {kLeft, {290, 0}, {400, 84}}, "x 0", 56);
    count.alignment = TextAlign::MiddleLeft;
    screens.finalCard = card.gameObject();
    screens.boosterCountText1 = count;
    screens.BOOSTERMESSAGE = Label(
        "BoosterMessage", canvas, {kCentre, {0, 128}, {1040, 66}},
        lf::Format("Every {0} points earn a card.", content::tuning::kPointsPerBoosterFill), 48);
    screens.cardsForCarsText =
        Label("CardsForCars", canvas, {kCentre, {0, 68}, {1040, 48}}, "", 36, pal::kGold);
    screens.shopvisit = Label("ShopVisit", canvas, {kCentre, {0, 16}, {1040, 46}},
                              "Cards and coins buy new cars: tap CARS.", 34, pal::kHint);
}

void BuildTopSpeedNote(Transform& canvas, UIManager& screens) {
    Image& note = Panel("VelocityNote", canvas, {kTopLeft, {170, -198}, {280, 56}}, pal::kAction);
    Label("Label", note.transform(), {kCentre, {0, 0}, {280, 56}}, "TOP SPEED", 38);
    // Only the game-over screen shows it.
    note.gameObject().SetActive(false);
    screens.velocityNote = note.gameObject();
}

void BuildRevive(Transform& canvas, UIManager& screens) {
    Button& revive = TextButton("ReviveButton", canvas, {kCentre, {0, -480}, {560, 100}},
                                "REVIVE - WATCH AD", pal::kCard, 46);
    revive.onClick.Add([] { RevivePlayer(); });
    revive.gameObject().AddComponent<ButtonPopAndBeat>();
    screens.revive = revive.gameObject();
    Button& watch = TextButton("WatchAdButton", canvas, {kCentre, {0, -480}, {560, 100}},
                               "WATCH AD", pal::kCard, 46);
    watch.gameObject().SetActive(false);
    screens.watchRewardedAdBtn = watch.gameObject();
}

}  // namespace

void BuildGameOverScreen(Transform& canvas, UIManager& screens) {
    BuildNewBestBadge(canvas, screens);
    BuildRestart(canvas, screens);
    BuildRunCoins(canvas, screens);
    BuildCards(canvas, screens);
    BuildTopSpeedNote(canvas, screens);
    BuildRevive(canvas, screens);
}

}  // namespace content::ui
