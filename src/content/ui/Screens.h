#pragma once

namespace lf {
class Button;
class GameObject;
class Transform;
}  // namespace lf

class CharacterScroller;
class PlayerController;
class RocketSpawner;
class UIManager;

// One builder per screen or panel of the interface. Each puts its elements under `canvas` and
// hands them to the screens controller; their order below is their drawing order. A builder
// returns the parts that the desktop keys press.
namespace content::ui {

// The fire button with its cool-down gauge, the stock with its ammo indicators and the
// warning pop-up, under `hud`; the spawner launches from a point kept ahead of the vehicle.
struct RocketControls {
    RocketSpawner& spawner;
    lf::Button& fireButton;
    lf::GameObject& stock;
};
RocketControls CreateRocketControls(lf::Transform& hud, PlayerController& player);

// Returns the fire button.
lf::Button& BuildHud(lf::Transform& canvas, UIManager& screens, PlayerController& player);
void BuildHeader(lf::Transform& canvas, UIManager& screens);
// Returns the play button.
lf::Button& BuildStartScreen(lf::Transform& canvas, UIManager& screens);
// Returns the restart button.
lf::Button& BuildGameOverScreen(lf::Transform& canvas, UIManager& screens);
// The death picture with its format switch and share button, a strip of the game-over screen.
void BuildSharePanel(lf::Transform& canvas, UIManager& screens);
void BuildTutorial(lf::Transform& canvas, UIManager& screens);
// Resume, settings and quit of a paused run, under the settings panel that it opens. Returns the
// resume button.
lf::Button& BuildPausePanel(lf::Transform& canvas, UIManager& screens);
void BuildSettingsPanel(lf::Transform& canvas, UIManager& screens);
void BuildStorePanel(lf::Transform& canvas, UIManager& screens);
// The daily reward's gift, count and congratulation.
void BuildRewardPanel(lf::Transform& canvas, UIManager& screens);
// The selection screen has a canvas of its own, shown instead of the main one. Returns its
// carousel, which holds its buttons.
CharacterScroller& BuildSelectionScreen(lf::Transform& canvas, UIManager& screens);

}  // namespace content::ui
