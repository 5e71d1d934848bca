#pragma once

// The gameplay values of the scene, in one place for the designer.
namespace content::tuning {

// The road.
inline constexpr int kInitialPathNumber = 8;
inline constexpr float kTileLength = 30;
// The land on each side of the road, just below its surface.
inline constexpr float kLandWidth = 32;
inline constexpr float kLandCentreX = 26.4f;
// Rows of car and pickup spots along a tile, from its centre.
inline constexpr float kSpotRowZs[] = {-7.5f, 7.5f};
// Innermost scenery slot on each side of the road (the others follow 10 apart, outward).
inline constexpr float kLandX = 15;
inline constexpr float kBarrierX = 11;

// Chances per scenery slot or per recycled tile.
inline constexpr float kTreeAndRockFrequency = 0.55f;
inline constexpr float kCarFrequency = 0.7f;
inline constexpr float kReverseCarFrequency = 0.3f;
inline constexpr float kGoldFrequency = 0.6f;
inline constexpr float kRocketFrequency = 0.05f;

// Traffic.
inline constexpr float kMinCarSpeed = 18;
inline constexpr float kMaxCarSpeed = 32;

// Rockets: seconds of flight before one that met nothing ends (at 200 units a second, well
// past the far end of the road), and the length of its trigger along its flight.
inline constexpr float kRocketLifetime = 2;
inline constexpr float kRocketReach = 4;
// The launch point, from the vehicle's origin: low enough for the cones, ahead of the bonnet.
inline constexpr float kFirePointHeight = 0.6f;
inline constexpr float kFirePointAhead = 3;

// The wallet of a fresh installation.
inline constexpr int kInitialCoins = 0;

// Points that fill the booster bar, each fill putting the player in the next car, which then
// earns cards at the game over: a beginner's run of 30 points reaches the second car.
inline constexpr int kPointsPerBoosterFill = 25;

// The player's vehicle starts in the middle lane, its underside on the road.
inline constexpr float kPlayerStartHeight = 0.5f;
// Light enough that the crash push carries the wreck on, away from the camera, and heavy
// enough that the push does not fling it off the road.
inline constexpr float kVehicleMass = 15;
// The crash spin: about 1.3 turns a second, which the eye can follow, dying down within the
// two seconds before the game-over screen. Faster spins roll the wreck out of the camera's view.
inline constexpr float kVehicleMaxAngularVelocity = 8;
inline constexpr float kVehicleAngularDrag = 1;
// Swipes, as fractions of the screen: a lane change needs more than this across...
inline constexpr float kHorizontalThresholdSwipe = 0.08f;
// ...and a boost at least this much up or down.
inline constexpr float kVerticalThresholdSwipe = 0.1f;

// The music sits under the effects.
inline constexpr float kMusicVolume = 0.5f;

// The camera at the start of the road, behind and above the vehicle (x = 0 keeps its lane
// shifts in step with the lanes).
inline constexpr float kCameraHeight = 9;
inline constexpr float kCameraBack = -14;
inline constexpr float kCameraPitch = 18;
inline constexpr float kCameraFieldOfView = 60;
// The crash zoom stops here, wide enough to keep a wreck that slows under the camera in view.
inline constexpr float kCrashFieldOfView = 50;
// The concrete wall throws a wreck that tumbles into it a few units up and back.
inline constexpr float kWallThrowStrength = 250;

}  // namespace content::tuning
