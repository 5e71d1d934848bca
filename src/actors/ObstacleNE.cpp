/*
 * Pushes an entering "Player" object with one impulse, unless the game state is Playing.
 */
#include "actors/ObstacleNE.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "run/GameManager.h"

using namespace lf;

void ObstacleNE::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    if (GameManager::Instance()->GameState() == GameState::Playing) return;
    // Only a body on the entering collider's own object counts.
    Rigidbody* body = other.GetComponent<Rigidbody>();
    if (!body) return;
    // The default direction becomes about (0, 0.71, -0.71), so a strength of 500 gives some 354 up
    // and 354 back.
    body->AddForce(Normalized(forceDirection) * forceStrength, ForceKind::Impulse);
}
