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

// The top bar of every screen: the wallet on the left, the best score on the right under its
// caption. Each number has room for the largest balance or score; past that it shrinks.
void BuildHeader(Transform& canvas, UIManager& screens) {
    Image& bar = Panel("Header", canvas, {kTop, {0, -75}, {1080, 150}}, pal::kBacking);
    Transform& header = bar.transform();
    CoinIcon(header, kLeft, {80, 0}, 72);
    Text& coins = Label("Coins", header, {kLeft, {348, 0}, {424, 110}}, "0", 70);
    coins.alignment = TextAlign::MiddleLeft;
    coins.shrinkToFit = true;
    Text& best =
        Label("BestLabel", header, {kRight, {-240, 42}, {400, 44}}, "BEST", 36, pal::kHint);
    best.alignment = TextAlign::MiddleRight;
    Text& bestScore = Label("BestScore", header, {kRight, {-240, -20}, {400, 84}}, "0", 64);
    bestScore.alignment = TextAlign::MiddleRight;
    bestScore.shrinkToFit = true;
    screens.header = bar.gameObject();
    screens.coinText = coins;
    screens.bestScore = bestScore;
}

}  // namespace content::ui
