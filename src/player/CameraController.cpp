/*
 * Moves the camera with the vehicle and stages the crash view. Start records the scene's opening
 * view, and the rest works from that record: LateUpdate eases towards the recorded offset, ZoomIn
 * steers the vehicle back to its recorded height in the picture, and a return to Playing restores
 * the field of view and angles. The follow, the lane shift and the shake all write the same
 * position, so each reads it afresh before adding to it.
 */
#include "player/CameraController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "player/PlayerController.h"
#include "run/GameManager.h"
#include "run/Lanes.h"

using namespace lf;

namespace {

constexpr float kIdleSmoothTime = 0.5f;
constexpr float kZoomStep = 2;
constexpr float kFramingGain = 0.8f;

bool IsPlaying() {
    return GameManager::Instance()->GameState() == GameState::Playing;
}

}  // namespace

// The camera and the vehicle must already stand in their opening places here, since the offset,
// angles and framing taken now are the ones used for the rest of the run.
void CameraController::Start() {
    mainCam = GetComponent<Camera>();
    defaultFOV = mainCam->fieldOfView();
    defaultPlayerInViewport = mainCam->WorldToViewportPoint(playerTransform->position());
    defaultEulerAngles = transform().localEulerAngles();
    originalDistance = transform().position() - playerTransform->position();
    PlayerController::PlayerDied().Add(*this, &CameraController::OnPlayerDie);
    GameManager::GameStateChanged().Add(*this, &CameraController::OnGameStateChanged);
    subscribed_ = true;
}

void CameraController::OnDestroy() {
    // Start may never have run, and then there is nothing to remove.
    if (!subscribed_) return;
    PlayerController::PlayerDied().Remove(*this, &CameraController::OnPlayerDie);
    GameManager::GameStateChanged().Remove(*this, &CameraController::OnGameStateChanged);
}

void CameraController::LateUpdate() {
    const GameManager& run = *GameManager::Instance();
    const bool playing = run.GameState() == GameState::Playing;
    if (!playing && !run.cameraAlwaysfollowPlayer) return;
    const Vec3 target = playerTransform->position() + originalDistance;
    transform().SetPosition(SmoothDamp(transform().position(), target, velocity,
                                       playing ? smoothTime : kIdleSmoothTime, Time::deltaTime()));
}

Sequence CameraController::TurnLeft() {
    return ShiftBy(-lanes::kWidth);
}

Sequence CameraController::TurnRight() {
    return ShiftBy(lanes::kWidth);
}

Sequence CameraController::ShiftBy(float offset) {
    // Starting from the rounded x keeps a shift begun off a lane from carrying its error into the
    // next one.
    const float startX = lanes::RoundedX(transform().position().x);
    const float endX = startX + offset;
    if (!lanes::WithinOuterLanes(endX)) co_return;
    for (float t = 0; t < GameManager::Instance()->turnTime && IsPlaying();) {
        t += Time::deltaTime();
        SetX(startX + (endX - startX) * Clamp01(t / GameManager::Instance()->turnTime));
        co_await NextFrame();
    }
}

Sequence CameraController::ZoomIn() {
    // The step is per frame, not per second: from 60 down to 40 takes ten frames.
    for (float fov = mainCam->fieldOfView(); fov > zoomInFov;) {
        co_await NextFrame();
        fov -= kZoomStep;
        mainCam->SetFieldOfView(fov);
    }
    while (!IsPlaying()) {
        co_await NextFrame();
        const float vy = mainCam->WorldToViewportPoint(playerTransform->position()).y;
        Vec3 angles = transform().localEulerAngles();
        // Each frame corrects part of the remaining error. With the vehicle recorded at 0.5 of the
        // height and now at 0.4, the pitch grows by 0.08. The loop ends when play resumes.
        angles.x += (defaultPlayerInViewport.y - vy) * kFramingGain;
        transform().SetLocalEulerAngles(angles);
    }
}

void CameraController::OnPlayerDie() {
    StartCoroutine(ZoomIn());
}

void CameraController::OnGameStateChanged(GameState gameState, GameState) {
    if (gameState != GameState::Playing) return;
    mainCam->SetFieldOfView(defaultFOV);
    transform().SetLocalEulerAngles(defaultEulerAngles);
    transform().MarkPlaced();
}

Sequence CameraController::Shake() {
    originalPos = transform().position();
    currentShakeDuration = shakeDuration;
    while (currentShakeDuration > 0) {
        // Read again every frame, so a move the follow made in between is kept. A duration of 0.1
        // run down at 0.3 per second lasts about a third of a second.
        originalPos = transform().position();
        transform().SetPosition(originalPos + Random::insideUnitSphere() * shakeAmount);
        currentShakeDuration -= Time::deltaTime() * decreaseFactor;
        co_await NextFrame();
    }
    transform().SetPosition(originalPos);
}

void CameraController::FixPosition() {
    transform().SetPosition(playerTransform->position() + originalDistance);
}

void CameraController::MoveLeft() {
    StartCoroutine(TurnLeft());
}

void CameraController::MoveRight() {
    StartCoroutine(TurnRight());
}

void CameraController::ShakeCamera() {
    StartCoroutine(Shake());
}

void CameraController::SetX(float x) {
    const Vec3 p = transform().position();
    transform().SetPosition(Vec3(x, p.y, p.z));
}
