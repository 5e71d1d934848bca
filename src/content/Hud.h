#pragma once

class PlayerController;
class RocketSpawner;

namespace content {

// The heads-up display of play time, for now only the rocket controls: the fire button with
// its cool-down gauge, the stock, the ammo indicators and the warning pop-up. The spawner
// launches from a point kept ahead of the vehicle.
RocketSpawner& CreateRocketHud(PlayerController& player);

}  // namespace content
