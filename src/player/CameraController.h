#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"
#include "run/GameState.h"

namespace lf {
class Camera;
class Transform;
}  // namespace lf

// The game's camera: follows the vehicle at its start offset, shifts a lane with it, and on
// a crash shakes, zooms in and keeps pitching to hold the wreck where the vehicle sat.
class CameraController : public lf::Behaviour {
  public:
    lf::Ref<lf::Transform> playerTransform;
    // The follow spring's state, kept from frame to frame.
    lf::Vec3 velocity{0, 0, 0};
    // Camera position minus vehicle position at start.
    lf::Vec3 originalDistance{0, 0, 0};
    float smoothTime = 0.1f;
    float shakeDuration = 0.1f;
    float shakeAmount = 0.2f;
    // Shake timer run-down per second of frame time.
    float decreaseFactor = 0.3f;
    lf::Vec3 originalPos{0, 0, 0};
    float currentShakeDuration = 0;
    lf::Ref<lf::Camera> mainCam;
    float defaultFOV = 0;
    lf::Vec3 defaultPlayerInViewport{0, 0, 0};
    lf::Vec3 defaultEulerAngles{0, 0, 0};
    float zoomInFov = 40;

    void Start() override;
    void OnDestroy() override;
    // The follow, after the frame's per-frame work and sequences.
    void LateUpdate() override;

    lf::Sequence TurnLeft();
    lf::Sequence TurnRight();
    lf::Sequence Shake();
    lf::Sequence ZoomIn();
    void OnPlayerDie();
    void OnGameStateChanged(GameState gameState, GameState oldGameState);

    // For bindings in the scene.
    void FixPosition();
    void MoveLeft();
    void MoveRight();
    void ShakeCamera();

  private:
    lf::Sequence ShiftBy(float offset);
    void SetX(float x);
    bool subscribed_ = false;
};
