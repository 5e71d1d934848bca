/*
 * Builds the rocket controls as a tree of game objects under a fresh canvas and hands the spawner
 * references to the parts it works with. Widget places a rectangle, Label puts text on one, and
 * CreateFirePoint makes the launch point outside the canvas. Nothing here reads input or changes
 * the display afterwards; that is left to the spawner, which therefore comes last, once all its
 * parts exist.
 */
#include "content/Hud.h"

#include <string>

#include "actors/FirePoint.h"
#include "actors/RocketSpawner.h"
#include "content/Palette.h"
#include "content/Rockets.h"
#include "content/Tuning.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"

using namespace lf;
namespace pal = content::palette;
namespace tun = content::tuning;

namespace content {

namespace {

// Canvas units of the 1080 x 1920 reference screen.
constexpr Vec2 kBottomRight{1, 0};
constexpr Vec2 kFireButtonAt{-190, 300};
constexpr float kFireButtonSize = 240;

// Both anchors sit on one point, so the rectangle does not stretch with its parent and `size` is
// its actual size. `position` is measured from that point: with a bottom right anchor, negative x
// goes left, into the screen.
RectTransform& Widget(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position,
                      Vec2 size) {
    auto& rect = GameObject::Create(name, parent).AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

Text& Label(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size,
            const std::string& content, float fontSize, Color colour) {
    Text& text =
        Widget(name, parent, anchor, position, size).gameObject().AddComponent<Text>(content);
    text.fontSize = fontSize;
    text.bold = true;
    text.color = colour;
    // Text lying over a button must not catch the press meant for the button.
    text.raycastTarget = false;
    return text;
}

Transform& CreateFirePoint(PlayerController& player) {
    GameObject& object = GameObject::Create("FirePoint");
    FirePoint& point = object.AddComponent<FirePoint>();
    point.vehicle = player.transform();
    point.offset = {0, tun::kFirePointHeight, tun::kFirePointAhead};
    // Placed at once, so the point is already ahead of the vehicle before its component first
    // runs. The offset is added in world axes, without the player's rotation.
    object.transform().SetPosition(player.transform().position() + point.offset);
    return object.transform();
}

}  // namespace

RocketSpawner& CreateRocketHud(PlayerController& player) {
    GameObject& canvas = GameObject::Create("HudCanvas");
    canvas.AddComponent<Canvas>();
    Transform& root = canvas.transform();

    RectTransform& fire =
        Widget("FireButton", root, kBottomRight, kFireButtonAt, Vec2(kFireButtonSize));
    Image& face = fire.gameObject().AddComponent<Image>();
    face.color = pal::kRocketRed;
    Button& button = fire.gameObject().AddComponent<Button>();
    // 240 - 40 = 200 units, centred, which leaves a 20-unit rim of the button's face around the
    // gauge.
    RectTransform& gaugeRect =
        Widget("CooldownFill", fire.transform(), {0.5f, 0.5f}, {0, 0}, Vec2(kFireButtonSize - 40));
    Image& gauge = gaugeRect.gameObject().AddComponent<Image>();
    gauge.color = {1, 1, 1, 0.35f};
    gauge.type = ImageType::Filled;
    gauge.fillMethod = FillMethod::Radial360;
    gauge.raycastTarget = false;
    Label("FireLabel", fire.transform(), {0.5f, 0.5f}, {0, 0}, {220, 80}, "FIRE", 56, kWhite);

    Image& bullet = Widget("Bullet", root, kBottomRight, {-400, 330}, {36, 90})
                        .gameObject()
                        .AddComponent<Image>();
    bullet.color = pal::kWarningYellow;
    bullet.raycastTarget = false;
    Text& stock =
        Label("RocketCount", root, kBottomRight, {-400, 240}, {200, 80}, "x0", 60, kWhite);
    // Shares its anchor and position with the bullet picture, so the two overlap if both are
    // showing.
    Text& empty =
        Label("NoAmmo", root, kBottomRight, {-400, 330}, {220, 60}, "EMPTY", 40, pal::kRocketRed);
    Text& warning =
        Label("Warning", root, {0.5f, 0.5f}, {0, 200}, {900, 140}, "", 90, pal::kWarningYellow);
    warning.gameObject().SetActive(false);

    RocketSpawner& spawner = GameObject::Create("RocketSpawner").AddComponent<RocketSpawner>();
    // The spawner gets an address, so the template has to outlive it.
    spawner.rocketPrefab = &RocketTemplate();
    spawner.firePoint = CreateFirePoint(player);
    spawner.fireButton = button;
    spawner.rocketCountText = stock;
    spawner.cooldownFill = gauge;
    spawner.bullet = bullet;
    spawner.noammo = empty;
    spawner.mainnoammo = warning;
    return spawner;
}

}  // namespace content
