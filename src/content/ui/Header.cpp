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
    Image& bar = TopBar("Header", canvas);
    Transform& header = bar.transform();
    Text& coins = Balance(header);
    const auto [caption, score] = Column(Inset(kRight, {40, 0}, {400, 130}), {44, 84}, 2);
    Text& best = Label("BestLabel", header, caption, "BEST", 36, pal::kHint);
    best.alignment = TextAlign::MiddleRight;
    Text& bestScore = Label("BestScore", header, score, "0", 64);
    bestScore.alignment = TextAlign::MiddleRight;
    bestScore.shrinkToFit = true;
    screens.header = bar.gameObject();
    screens.coinText = coins;
    screens.bestScore = bestScore;
}

}  // namespace content::ui
