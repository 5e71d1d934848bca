/*
 * Holds the obstacle kinematic from Start until a hit frees its body and pushes it. A monster also
 * turns towards the vehicle in Update, looking the vehicle up again whenever its reference is
 * empty.
 */
#include "actors/ObstacleController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "player/PlayerController.h"
#include "run/GameManager.h"

using namespace lf;

namespace {
constexpr float kMonsterTurnRate = 3;
constexpr float kHitImpulse = 300;
constexpr float kLevelSquared = 0.0000000001f;
}  // namespace

void ObstacleController::Start() {
    rb = GetComponent<Rigidbody>();
    if (!rb) {
        Debug::LogWarning("ObstacleController requires a Rigidbody component.");
    } else {
        rb->SetKinematic(true);
    }
    FindPlayer();
}

void ObstacleController::Update() {
    if (!isMonster) return;
    // A pooled obstacle outlives its scene; after a restart it faces the new vehicle.
    if (!player) FindPlayer();
    if (!player) return;
    // Zero when the two stand on the same spot.
    const Vec3 d = Normalized(player->position() - transform().position());
    const Vec3 flat(d.x, 0, d.z);
    // With no horizontal direction there is nothing to look along, so the rotation stays as it is.
    if (glm::dot(flat, flat) < kLevelSquared) return;
    // Each frame covers a fraction of the remaining turn: at 1/60 s it is 3/60, or 5%, so the turn
    // slows as it nears its goal.
    transform().SetRotation(Slerp(transform().rotation(), LookRotation(flat, kUp),
                                  Time::deltaTime() * kMonsterTurnRate));
}

void ObstacleController::FindPlayer() {
    const GameManager* run = GameManager::Instance();
    if (isMonster && run && run->playerController) {
        player = run->playerController->transform();
    }
}

void ObstacleController::OnHitByPlayer(Vec3 hitDirection) {
    if (!rb) return;
    // A kinematic body ignores forces, so this must come before AddForce.
    rb->SetKinematic(false);
    rb->SetConstraints(MotionLocks::None);
    rb->AddForce(hitDirection * kHitImpulse, ForceKind::Impulse);
}
