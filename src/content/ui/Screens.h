#pragma once

namespace lf {
class GameObject;
class Transform;
}  // namespace lf

class PlayerController;
class RocketSpawner;
class UIManager;

// One builder per screen or panel of the interface. Each puts its elements under `canvas` and
// hands them to the screens controller; their order below is their drawing order.
namespace content::ui {

// The fire button with its cool-down gauge, the stock with its ammo indicators and the
// warning pop-up, under `hud`; the spawner launches from a point kept ahead of the vehicle.
struct RocketControls {
    RocketSpawner& spawner;
    lf::GameObject& fireButton;
    lf::GameObject& stock;
};
RocketControls CreateRocketControls(lf::Transform& hud, PlayerController& player);

void BuildHud(lf::Transform& canvas, UIManager& screens, PlayerController& player);
void BuildHeader(lf::Transform& canvas, UIManager& screens);
void BuildStartScreen(lf::Transform& canvas, UIManager& screens);
void BuildGameOverScreen(lf::Transform& canvas, UIManager& screens);
// The death picture with its format switch and share button, a strip of the game-over screen.
void BuildSharePanel(lf::Transform& canvas, UIManager& screens);
void BuildTutorial(lf::Transform& canvas, UIManager& screens);
// Resume, settings and quit of a paused run, under the settings panel that it opens.
void BuildPausePanel(lf::Transform& canvas, UIManager& screens);
void BuildSettingsPanel(lf::Transform& canvas, UIManager& screens);
void BuildStorePanel(lf::Transform& canvas, UIManager& screens);
// The daily reward's gift, count and congratulation.
void BuildRewardPanel(lf::Transform& canvas, UIManager& screens);
// The selection screen has a canvas of its own, shown instead of the main one.
void BuildSelectionScreen(lf::Transform& canvas, UIManager& screens);

}  // namespace content::ui
