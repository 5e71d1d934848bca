/*
 * Assembles the player's vehicle and ties it to the camera. CreatePlayer makes the physical body,
 * the collider and the speed lines, and returns the controller that AddCameraRig then needs. The
 * camera's controller and the player's controller each end up referring to the other side.
 */
#include "content/PlayerRig.h"

#include "content/Tuning.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "player/BenderCamera.h"
#include "player/CameraController.h"
#include "player/PlayerController.h"

using namespace lf;
namespace tun = content::tuning;

namespace content {

namespace {

constexpr Vec3 kVehicleSize{2.2f, 1.6f, 4.4f};

// Streaks that rush past the vehicle while a boost lasts; the vehicle keeps them ahead.
ParticleSystem& CreateSpeedLines() {
    GameObject& object = GameObject::Create("SpeedLines");
    // The half turn makes the streaks fly along -z, back toward the vehicle.
    object.transform().SetRotation(EulerRotation({0, 180, 0}));
    ParticleSystem& lines = object.AddComponent<ParticleSystem>();
    lines.emissionRate = 120;
    lines.startSpeed = 80;
    lines.startLifetime = 0.5f;
    lines.startSize = 0.3f;
    lines.coneAngle = 20;
    lines.startColor = {1, 1, 1, 0.8f};
    // 120 a second living 0.5 seconds makes about 60 at once, so the cap leaves room.
    lines.maxParticles = 96;
    return lines;
}

}  // namespace

PlayerController& CreatePlayer() {
    GameObject& vehicle = GameObject::Create("Player");
    vehicle.SetTag("Player");
    vehicle.transform().SetPosition({0, tun::kPlayerStartHeight, 0});
    Rigidbody& body = vehicle.AddComponent<Rigidbody>();
    body.SetMass(tun::kVehicleMass);
    body.SetAngularDrag(tun::kVehicleAngularDrag);
    body.SetUseGravity(true);
    body.SetConstraints(MotionLocks::FreezeRotation);
    BoxCollider& box = vehicle.AddComponent<BoxCollider>();
    box.SetSize(kVehicleSize);
    // Puts the bottom of the box the start height below the origin, which is world y = 0 when the
    // vehicle is placed.
    box.SetCenter({0, kVehicleSize.y * 0.5f - tun::kPlayerStartHeight, 0});
    PlayerController& player = vehicle.AddComponent<PlayerController>();
    player.particle = CreateSpeedLines();
    player.maxAngularVelocity = tun::kVehicleMaxAngularVelocity;
    return player;
}

void AddCameraRig(GameObject& camera, PlayerController& player) {
    CameraController& rig = camera.AddComponent<CameraController>();
    rig.playerTransform = player.transform();
    rig.zoomInFov = tun::kCrashFieldOfView;
    camera.AddComponent<BenderCamera>();
    player.cameraController = rig;
}

}  // namespace content
