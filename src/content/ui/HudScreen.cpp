#include "actors/FirePoint.h"
#include "actors/RocketSpawner.h"
#include "content/Palette.h"
#include "content/Rockets.h"
#include "content/Tuning.h"
#include "content/ui/Screens.h"
#include "content/ui/Widgets.h"
#include "platform/core/GameObject.h"
#include "platform/render/Animator.h"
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
constexpr Vec2 kFireButtonAt{-190, 300};
constexpr Vec2 kStockAt{-420, 300};
constexpr Vec2 kGaugeAt{170, -420};
// The canvas's top-left corner from its centre, on the 1080 x 1920 reference canvas.
constexpr Vec2 kTopLeftCorner{-540, 960};
constexpr Vec2 kBannerAt{0, 380};

void BuildScore(Transform& canvas, UIManager& screens) {
    // Between the speed board and the card, with room for its pop: a long score shrinks.
    Text& score = Label("Score", canvas, {kTop, {0, -290}, {360, 200}}, "0", 170);
    score.shrinkToFit = true;
    score.gameObject().AddComponent<Animator>().AddState(
        "NewScore", {.kind = MotionKind::Pop, .duration = 0.2f, .scale = 1.15f});
    screens.score = score;
}

// The speed board, its gauge under it and the banner a full gauge raises.
void BuildSpeed(Transform& canvas, UIManager& screens) {
    Image& board =
        Panel("VelocityBoard", canvas, {kTopLeft, {170, -310}, {280, 170}}, pal::kBacking);
    screens.velocityText =
        Label("Velocity", board.transform(), {kCentre, {0, 18}, {260, 110}}, "0", 96);
    screens.velocityText->shrinkToFit = true;
    Label("Unit", board.transform(), {kBottom, {0, 28}, {280, 50}}, "SPEED", 34, pal::kHint);
    screens.velocityBoard = board.gameObject();
    Slider& gauge = Bar("SpeedGauge", canvas, {kTopLeft, kGaugeAt, {280, 26}}, pal::kGauge);
    screens.maxspeed = gauge;
    // A child of the gauge, so it hides with the gauge when a run ends and never shows through
    // the game-over screen; it still stands at the canvas point kBannerAt.
    Text& banner = Label("BoostText", gauge.transform(),
                         {kCentre, kBannerAt - (kTopLeftCorner + kGaugeAt), {1000, 160}},
                         "MAX SPEED!", 110, pal::kWarningYellow);
    banner.gameObject().AddComponent<HeartbeatEffect>();
    screens.boostText = banner.gameObject();
}

// The card with its fill count, and the booster bar whose fills earn the cards.
void BuildBooster(Transform& canvas, UIManager& screens) {
    RectTransform& card = Group("Card", canvas, {kTopRight, {-190, -310}, {280, 170}});
    CardIcon("CardIcon", card.transform(), kLeft, {60, 0}, 150);
    Text& count = Label("BoosterCount", card.transform(), {kLeft, {200, 0}, {150, 110}}, "x 0", 64);
    count.shrinkToFit = true;
    screens.card = card.gameObject();
    screens.boosterCountText = count;
    screens.scoreSlider =
        Bar("BoosterBar", canvas, {kTopRight, {-190, -420}, {280, 26}}, pal::kCard);
}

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
    RectTransform& fire =
        Group("FireButton", hud, {kBottomRight, kFireButtonAt, Vec2(kFireButtonSize)});
    Image& face = fire.gameObject().AddComponent<Image>();
    face.color = pal::kRocketRed;
    Button& button = fire.gameObject().AddComponent<Button>();
    Image& gauge = Panel("CooldownFill", fire.transform(),
                         {kCentre, {0, 0}, Vec2(kFireButtonSize - 40)}, {1, 1, 1, 0.35f});
    gauge.type = ImageType::Filled;
    gauge.fillMethod = FillStyle::Radial360;
    Label("FireLabel", fire.transform(), {kCentre, {0, 22}, {220, 80}}, "FIRE", 60);
    Label("FireKey", fire.transform(), {kCentre, {0, -50}, {220, 50}}, "SPACE", 30, pal::kHint);

    RectTransform& stock = Group("RocketStock", hud, {kBottomRight, kStockAt, {200, 220}});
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
    return {spawner, fire.gameObject(), stock.gameObject()};
}

void BuildHud(Transform& canvas, UIManager& screens, PlayerController& player) {
    RectTransform& hud = FullGroup("Hud", canvas);
    BuildScore(hud.transform(), screens);
    BuildSpeed(hud.transform(), screens);
    BuildBooster(hud.transform(), screens);
    const RocketControls rockets = CreateRocketControls(hud.transform(), player);
    screens.rocket = rockets.fireButton;
    screens.bullet = rockets.stock;
    screens.playerController = player;
}

}  // namespace content::ui
