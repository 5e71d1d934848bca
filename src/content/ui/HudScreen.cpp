#include "actors/FirePoint.h"
#include "actors/RocketSpawner.h"
#include "content/Palette.h"
#include "content/Rockets.h"
#include "content/Tuning.h"
#include "content/ui/Screens.h"
#include "content/ui/Widgets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "ui/HeartbeatEffect.h"
#include "ui/UIManager.h"

using namespace lf;
namespace pal = content::palette;
namespace tun = content::tuning;

namespace content::ui {

namespace {

constexpr float kFireButtonSize = 240;
// A board with its bar under it, in a top corner of the screen.
constexpr Vec2 kBoardSize{280, 208};
constexpr float kBoardTop = 225;
// The canvas's top-left corner from its centre, on the 1080 x 1920 reference canvas.
constexpr Vec2 kTopLeftCorner{-540, 960};
// Measured from the centre of the canvas, unlike the gauge's position.
constexpr Vec2 kBannerAt{0, 380};

void BuildScore(Transform& canvas, UIManager& screens) {
    // Between the speed board and the card, with room for its pop: a long score shrinks.
    Text& score = Label("Score", canvas, Inset(kTop, {0, 190}, {360, 200}), "0", 170);
    score.shrinkToFit = true;
    score.gameObject().AddComponent<Animator>().AddState(
        "NewScore", {.kind = MotionKind::Pop, .duration = 0.2f, .scale = 1.15f});
    screens.score = score;
}

// The speed board, its gauge under it and the banner a full gauge raises.
void BuildSpeed(Transform& canvas, UIManager& screens) {
    const auto [boardPlace, gaugePlace] =
        Column(Inset(kTopLeft, {30, kBoardTop}, kBoardSize), {170, 26}, 12);
    Image& board = Panel("VelocityBoard", canvas, boardPlace, pal::kBacking);
    const auto [figure, unit] = Column(Centred({260, 170}), {110, 50}, 0);
    screens.velocityText = Label("Velocity", board.transform(), figure, "0", 96);
    screens.velocityText->shrinkToFit = true;
    Label("Unit", board.transform(), Centred(unit, {280, 50}), "SPEED", 34, pal::kHint);
    screens.velocityBoard = board.gameObject();
    Slider& gauge = Bar("SpeedGauge", canvas, gaugePlace, pal::kGauge);
    screens.maxspeed = gauge;
    // A child of the gauge, so it hides with the gauge when a run ends and never shows through
    // the game-over screen; it still stands at the canvas point kBannerAt.
    Text& banner = Label("BoostText", gauge.transform(),
                         {kCentre, kBannerAt - (kTopLeftCorner + gaugePlace.position), {1000, 160}},
                         "MAX SPEED!", 110, pal::kWarningYellow);
    banner.gameObject().AddComponent<HeartbeatEffect>();
    screens.boostText = banner.gameObject();
}

// The card with its fill count, and the booster bar whose fills earn the cards.
void BuildBooster(Transform& canvas, UIManager& screens) {
    const auto [cardPlace, barPlace] =
        Column(Inset(kTopRight, {50, kBoardTop}, kBoardSize), {170, 26}, 12);
    RectTransform& card = Group("Card", canvas, cardPlace);
    const auto [icon, figure] = Row(Centred(cardPlace.size), {105, 150}, 15);
    CardIcon("CardIcon", card.transform(), icon.anchor, icon.position, 150);
    Text& count = Label("BoosterCount", card.transform(), Centred(figure, {150, 110}), "x 0", 64);
    count.shrinkToFit = true;
    screens.card = card.gameObject();
    screens.boosterCountText = count;
    screens.scoreSlider = Bar("BoosterBar", canvas, barPlace, pal::kCard);
}

// The point is a separate object, not a child of the vehicle, so FirePoint is given the vehicle
// and the offset. The position is also set at once, so it is right from the start: a vehicle at
// (0, 0.5, 0) gives (0, 1.1, 3).
Transform& CreateFirePoint(PlayerController& player) {
    GameObject& object = GameObject::Create("FirePoint");
    FirePoint& point = object.AddComponent<FirePoint>();
    point.vehicle = player.transform();
    point.offset = {0, tun::kFirePointHeight, tun::kFirePointAhead};
    object.transform().SetPosition(player.transform().position() + point.offset);
    return object.transform();
}

}  // namespace

RocketControls CreateRocketControls(Transform& hud, PlayerController& player) {
    // The stock beside the fire button, in the bottom right corner.
    const auto [stockPlace, firePlace] =
        Row(Inset(kBottomRight, {70, 180}, {450, kFireButtonSize}), {200, kFireButtonSize}, 10);
    RectTransform& fire = Group("FireButton", hud, Centred(firePlace, Vec2(kFireButtonSize)));
    Image& face = fire.gameObject().AddComponent<Image>();
    face.color = pal::kRocketRed;
    Button& button = fire.gameObject().AddComponent<Button>();
    Image& gauge = Panel("CooldownFill", fire.transform(), Centred(Vec2(kFireButtonSize - 40)),
                         {1, 1, 1, 0.35f});
    gauge.type = ImageType::Filled;
    gauge.fillMethod = FillStyle::Radial360;
    Label("FireLabel", fire.transform(), {kCentre, {0, 22}, {220, 80}}, "FIRE", 60);
    Label("FireKey", fire.transform(), {kCentre, {0, -50}, {220, 50}}, "SPACE", 30, pal::kHint);

    RectTransform& stock = Group("RocketStock", hud, Centred(stockPlace, {200, 220}));
    Image& bullet =
        Panel("Bullet", stock.transform(), {kCentre, {0, 40}, {36, 90}}, pal::kWarningYellow);
    Text& count = Label("RocketCount", stock.transform(), {kCentre, {0, -60}, {200, 80}}, "x0", 60);
    count.shrinkToFit = true;
    Text& empty = Label("NoAmmo", stock.transform(), {kCentre, {0, 40}, {220, 60}}, "EMPTY", 40,
                        pal::kRocketRed);
    Text& warning =
        Label("Warning", hud, {kCentre, {0, 200}, {900, 140}}, "", 90, pal::kWarningYellow);
    warning.gameObject().SetActive(false);

    RocketSpawner& spawner = GameObject::Create("RocketSpawner").AddComponent<RocketSpawner>();
    spawner.rocketPrefab = &RocketTemplate();
    spawner.firePoint = CreateFirePoint(player);
    spawner.fireButton = button;
    spawner.rocketCountText = count;
    spawner.cooldownFill = gauge;
    spawner.bullet = bullet;
    spawner.noammo = empty;
    spawner.mainnoammo = warning;
    return {spawner, button, stock.gameObject()};
}

Button& BuildHud(Transform& canvas, UIManager& screens, PlayerController& player) {
    RectTransform& hud = FullGroup("Hud", canvas);
    BuildScore(hud.transform(), screens);
    BuildSpeed(hud.transform(), screens);
    BuildBooster(hud.transform(), screens);
    const RocketControls rockets = CreateRocketControls(hud.transform(), player);
    screens.rocket = rockets.fireButton.gameObject();
    screens.bullet = rockets.stock;
    screens.playerController = player;
    return rockets.fireButton;
}

}  // namespace content::ui
