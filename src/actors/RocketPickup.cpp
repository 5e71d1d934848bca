#include "actors/RocketPickup.h"

#include "actors/RocketSpawner.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "services/SoundManager.h"

using namespace lf;

void RocketPickup::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    Debug::Log("Rocket picked up");
    if (RocketSpawner* spawner = RocketSpawner::Instance()) {
        spawner->rocketCount += 1;
        spawner->UpdateRocketUI();
        spawner->UpdateButtonInteractable();
        Tarvo::SoundManager::PlayEffect(&Tarvo::SoundManager::pcikup);
    }
    // Consumed, not handed back to the road's pool: the road makes a fresh one when it needs it.
    Destroy(gameObject());
}
