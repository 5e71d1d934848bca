#pragma once

namespace lf {
class GameObject;
}
class PlayerController;

namespace content {

// The player's vehicle in the middle lane: its body, collider and speed effect. The model
// comes from the roster when it starts.
PlayerController& CreatePlayer();

// Makes the camera follow the vehicle, shift lanes with it and frame its crash.
void AddCameraRig(lf::GameObject& camera, PlayerController& player);

}  // namespace content
