#include "content/Palette.h"
#include "content/ui/Screens.h"
#include "content/ui/Widgets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/UIManager.h"

using namespace lf;
namespace pal = content::palette;

namespace content::ui {

// The top bar of every screen: the wallet on the left, the best score on the right.
void BuildHeader(Transform& canvas, UIManager& screens) {
    Image& bar = Panel("Header", canvas, kTop, {0, -75}, {1080, 150}, pal::kBacking);
    Transform& header = bar.transform();
    CoinIcon(header, kLeft, {80, 0}, 72);
    Text& coins = Label("Coins", header, kLeft, {280, 0}, {280, 110}, "0", 70);
    coins.alignment = TextAlign::MiddleLeft;
    Text& best = Label("BestLabel", header, kRight, {-340, 0}, {180, 110}, "BEST", 44, pal::kHint);
    best.alignment = TextAlign::MiddleRight;
    Text& bestScore = Label("BestScore", header, kRight, {-140, 0}, {240, 110}, "0", 70);
    bestScore.alignment = TextAlign::MiddleRight;
    screens.header = bar.gameObject();
    screens.coinText = coins;
    screens.bestScore = bestScore;
}

}  // namespace content::ui
