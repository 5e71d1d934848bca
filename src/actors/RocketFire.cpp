/*
 * Resolves a rocket's hit on a car or obstacle during play: sound, explosion, coins, then the
 * removal of both objects. Any other contact leaves the rocket as it is.
 */
#include "actors/RocketFire.h"

#include "actors/CoinManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "run/GameManager.h"
#include "services/SoundManager.h"

using namespace lf;

namespace {
constexpr int kCoinsPerHit = 5;
constexpr float kExplosionSeconds = 3;
}  // namespace

void RocketFire::OnTriggerEnter(Collider& other) {
    GameObject& target = other.gameObject();
    if (!target.CompareTag("Car") && !target.CompareTag("Obstacle")) return;
    if (GameManager::Instance()->GameState() != GameState::Playing) return;
    Tarvo::SoundManager::PlayEffect(&Tarvo::SoundManager::boom);
    Debug::Log("HIT");
    Explode(target.transform().position());
    Tarvo::CoinManager::Instance()->AddCoins(kCoinsPerHit);
    Destroy(target);
    Destroy(gameObject());
}

void RocketFire::Explode(Vec3 at) {
    // With no effects there is nothing to draw from; the hit still pays and destroys.
    if (explosionEffects.empty()) return;
    const Template& effect =
        explosionEffects[Random::Range(0, static_cast<int>(explosionEffects.size()))];
    // The delayed destruction removes each effect after 3 seconds, so they do not pile up.
    Destroy(Instantiate(effect, at, IdentityRotation()), kExplosionSeconds);
}
