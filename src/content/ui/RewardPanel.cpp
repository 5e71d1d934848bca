/*
 * Builds the daily reward panel, hidden, and hands its moving parts to a reward controller on the
 * panel's root. The sunburst, the gift box and the coins share one centre on the card, so their
 * order of creation decides what covers what: rays at the back, then the box, then the coins.
 */
#include "content/Palette.h"
#include "content/ui/Screens.h"
#include "content/ui/Widgets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/RewardUIController.h"
#include "ui/UIManager.h"

using namespace lf;
namespace pal = content::palette;

namespace content::ui {

namespace {

// Keep it even: with an odd count the first and the last ray, which meet where the turn closes,
// would have the same colour.
constexpr int kRays = 12;
constexpr float kRaysSize = 640;
constexpr Color kRayLight{1.0f, 0.80f, 0.28f, 1};
constexpr Color kRayDark{0.17f, 0.21f, 0.34f, 1};

// Sectors stacked from the whole turn down, each colour over the last: alternating rays.
GameObject& BuildSunburst(Transform& panel) {
    RectTransform& rays = Group("Sunburst", panel, {kCentre, {0, 60}, Vec2(kRaysSize)});
    for (int ray = 0; ray < kRays; ++ray) {
        Image& sector = Panel("Ray", rays.transform(), Centred(Vec2(kRaysSize)),
                              ray % 2 == 0 ? kRayLight : kRayDark);
        sector.type = ImageType::Filled;
        sector.fillMethod = FillStyle::Radial360;
        // Ray 0 fills the whole turn, ray 1 11/12 of it and ray 11 1/12, so 30 degrees of each
        // stay uncovered. Without the cast, ray / kRays would be an integer 0 and every sector
        // would be full.
        sector.SetFillAmount(1.0f - static_cast<float>(ray) / kRays);
    }
    return rays.gameObject();
}

// A wrapped box with a bow; it shakes and bursts before the coins show.
Transform& BuildGiftBox(Transform& panel) {
    RectTransform& gift = Group("GiftBox", panel, {kCentre, {0, 60}, {300, 300}});
    Transform& box = gift.transform();
    Panel("Box", box, {kCentre, {0, -30}, {260, 220}}, pal::kCard);
    // The box's colour at 0.8 of its brightness, so the lid stands out from the box; the alpha
    // stays as it was.
    Panel("Lid", box, {kCentre, {0, 95}, {300, 70}}, pal::kCard * Color(0.8f, 0.8f, 0.8f, 1));
    // Reaches from y -145 to 145, just past the box's bottom at -140 and the lid's top at 130, and
    // ends behind the bow, which starts at 125.
    Panel("RibbonDown", box, Centred({50, 290}), pal::kGold);
    Panel("RibbonAcross", box, {kCentre, {0, 95}, {300, 30}}, pal::kGold);
    Panel("BowLeft", box, {kCentre, {-45, 150}, {80, 50}}, pal::kGold);
    Panel("BowRight", box, {kCentre, {45, 150}, {80, 50}}, pal::kGold);
    return box;
}

}  // namespace

void BuildRewardPanel(Transform& canvas, UIManager& screens) {
    RectTransform& root = FullGroup("RewardPanel", canvas);
    Dimmer(root.transform());
    Image& card = Panel("Card", root.transform(), Centred({940, 1240}), pal::kPanel, true);
    Transform& panel = card.transform();
    Heading(panel, "DAILY REWARD");
    GameObject& sunburst = BuildSunburst(panel);
    Transform& giftBox = BuildGiftBox(panel);

    RectTransform& coins = Group("Reward", panel, {kCentre, {0, 60}, {600, 220}});
    // Icon, gap and number take 515 units, centred as a pair: the icon's centre lands at x -182.5
    // and the number's at 77.5.
    const auto [icon, figure] = Row(Centred(coins.sizeDelta), {150, 360}, 5);
    CoinIcon(coins.transform(), icon.anchor, icon.position, 150);
    Text& count = Label("Count", coins.transform(), figure, "0", 180);
    // The number starts beside the icon however few digits it has.
    count.alignment = TextAlign::MiddleLeft;
    count.shrinkToFit = true;

    Text& congrats = Label("Congrats", panel, {kCentre, {0, -370}, {900, 150}},
                           "CONGRATULATIONS!\nThe coins are in your wallet.", 52, pal::kGold);
    Button& close =
        TextButton("Close", panel, Inset(kBottom, {0, 35}, {400, 130}), "CLOSE", pal::kQuiet, 56);
    close.onClick.Add(screens, &UIManager::HideRewardUI);

    auto& controller = root.gameObject().AddComponent<Tarvo::RewardUIController>();
    controller.animatedGiftBox = giftBox;
    controller.congratsText = congrats.gameObject();
    controller.sunburst = sunburst;
    controller.reward = coins.gameObject();
    controller.rewardText = count;
    // Switched off one by one as well as with the root, so that showing the panel brings up the
    // gift box without the rays, the coins or the congratulation.
    sunburst.SetActive(false);
    coins.gameObject().SetActive(false);
    congrats.gameObject().SetActive(false);
    root.gameObject().SetActive(false);
    screens.rewardUI = root.gameObject();
}

}  // namespace content::ui
