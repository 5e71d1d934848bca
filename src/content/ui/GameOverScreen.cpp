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

// Looks up the manager when the button is pressed, so it need not exist yet while the screen is
// built, but it must by then.
void RevivePlayer() {
    GameManager::Instance()->RevivePlayer();
}

// Between the coins of the run and its cards.
constexpr float kCellGap = 60;

void BuildNewBestBadge(Transform& canvas, UIManager& screens) {
    Image& badge = Panel("NewBestScore", canvas, {kTop, {0, -450}, {400, 90}}, pal::kWarningYellow);
    Text& text =
        Label("Label", badge.transform(), Centred({400, 90}), "NEW BEST!", 56, pal::kAsphalt);
    text.shadowColor = {0, 0, 0, 0};
    badge.gameObject().AddComponent<HeartbeatEffect>();
    screens.newBestScore = badge.gameObject();
}

// The heading, the captions of the run's figures and the restart button come and go together.
Button& BuildRestart(Transform& canvas, UIManager& screens, const Place& heading,
                     const Place& captions) {
    RectTransform& group = FullGroup("Restart", canvas);
    // Under the heading and the figures, whatever the camera looks at.
    Panel("Backing", group.transform(), {kCentre, {0, 222}, {1080, 480}}, pal::kBacking);
    Label("GameOver", group.transform(), heading, "GAME OVER", 112);
    // Over the left edge of their figures' icons.
    const auto [coins, cards] = Row(captions, {480, 480}, kCellGap);
    for (const auto& [name, place, caption] : {std::tuple{"CoinsCaption", coins, "COINS THIS RUN"},
                                               std::tuple{"CardsCaption", cards, "CARDS EARNED"}}) {
        Label(name, group.transform(), place, caption, 34, pal::kHint).alignment =
            TextAlign::MiddleLeft;
    }
    Button& restart = TextButton("RestartButton", group.transform(),
                                 {kCentre, {0, -300}, {560, 180}}, "RESTART", pal::kPlay, 90);
    // The keys inside the button: below it the revive button may stand.
    LabelOf(restart).GetComponent<RectTransform>()->anchoredPosition = {0, 20};
    Label("Keys", restart.transform(), {kCentre, {0, -58}, {560, 50}}, "ENTER or SPACE", 32,
          pal::kHint);
    restart.onClick.Add(screens, &UIManager::RestartGame);
    restart.gameObject().AddComponent<ButtonPopAndBeat>();
    screens.restartBtn = group.gameObject();
    return restart;
}

// A figure of the run: its icon, then its number, which has room for ten digits and shrinks
// past that. Both numbers start as far in from the left of their cells, whatever their icon.
constexpr float kFigureStart = 80;
struct Figure {
    Transform& cell;
    Place icon;
    Text& count;
};
Figure BuildFigure(const char* name, const char* countName, Transform& canvas, const Place& place,
                   float iconWidth, float fontSize) {
    RectTransform& cell = Group(name, canvas, place);
    const auto [icon, number] =
        Row(Centred(place.size), {iconWidth, 400}, kFigureStart - iconWidth);
    Text& count = Label(countName, cell.transform(), number, "0", fontSize);
    count.alignment = TextAlign::MiddleLeft;
    count.shrinkToFit = true;
    return {cell.transform(), icon, count};
}

// The coins picked up in the run, beside the header's balance.
void BuildRunCoins(Transform& canvas, UIManager& screens, const Place& place) {
    const Figure coins = BuildFigure("RunCoins", "Count", canvas, place, 64, 60);
    CoinIcon(coins.cell, coins.icon.anchor, coins.icon.position, 64);
    screens.runCoins = coins.cell.gameObject();
    screens.runCoinsText = coins.count;
}

void BuildCards(Transform& canvas, UIManager& screens, const Place& place) {
    const Figure cards = BuildFigure("FinalCard", "BoosterCount", canvas, place, 60, 56);
    CardIcon("CardIcon", cards.cell, cards.icon.anchor, cards.icon.position, 84);
    cards.count.text = "x 0";
    screens.finalCard = cards.cell.gameObject();
    screens.boosterCountText1 = cards.count;
}

void BuildCardMessages(Transform& canvas, UIManager& screens, const Place& message,
                       const Place& cars, const Place& prompt) {
    screens.BOOSTERMESSAGE = Label(
        "BoosterMessage", canvas, message,
        lf::Format("Every {0} points earn a card.", content::tuning::kPointsPerBoosterFill), 48);
    screens.cardsForCarsText = Label("CardsForCars", canvas, cars, "", 36, pal::kGold);
    screens.shopvisit = Label("ShopVisit", canvas, prompt,
                              "Cards and coins buy new cars: tap CARS.", 34, pal::kHint);
}

void BuildTopSpeedNote(Transform& canvas, UIManager& screens) {
    Image& note = Panel("VelocityNote", canvas, {kTopLeft, {170, -198}, {280, 56}}, pal::kAction);
    Label("Label", note.transform(), Centred({280, 56}), "TOP SPEED", 38);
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

// Everything the screen reports stands between the header and the share strip, above restart,
// one line under another, so nothing covers it.
Button& BuildGameOverScreen(Transform& canvas, UIManager& screens) {
    const auto [heading, captions, figures, message, cars, prompt] =
        Column({kCentre, {0, 226}, {1040, 448}}, {130, 44, 84, 66, 48, 46}, 6);
    const auto [coins, cards] = Row(figures, {480, 480}, kCellGap);
    BuildNewBestBadge(canvas, screens);
    Button& restart = BuildRestart(canvas, screens, heading, captions);
    BuildRunCoins(canvas, screens, coins);
    BuildCards(canvas, screens, cards);
    BuildCardMessages(canvas, screens, message, cars, prompt);
    BuildTopSpeedNote(canvas, screens);
    BuildRevive(canvas, screens);
    return restart;
}

}  // namespace content::ui
