#pragma once

#include <functional>
#include <span>
#include <utility>

#include "actors/CarController.h"
#include "actors/CoinManager.h"
#include "content/Templates.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "player/DrivingScene.h"

namespace crashtest {

// The driving scene with a wallet and the traffic containers that a revival uses, and
// contacts made to order.
struct CrashScene : drivingtest::DrivingScene {
    explicit CrashScene(int currentCharacter = 0, std::function<void()> first = {})
        : DrivingScene(currentCharacter, std::move(first)) {
        wallet = &lf::GameObject::Create("Wallet").AddComponent<Tarvo::CoinManager>();
        run->activeCarManager = lf::GameObject::Create("ActiveCars");
        run->unactiveCarManager = lf::GameObject::Create("UnactiveCars");
        harness.Frames(1);
    }

    // A traffic car from the game's own template, standing on the road.
    CarController& Car(lf::Vec3 at) {
        lf::GameObject& car =
            lf::Instantiate(content::Templates().cars[0], at, lf::IdentityRotation(),
                            &run->activeCarManager->transform());
        return *car.GetComponent<CarController>();
    }

    // A contact with `other` that began with this impulse on the vehicle.
    void Contact(lf::GameObject& other, lf::Vec3 impulse) {
        lf::Collider& collider = *other.GetComponent<lf::Collider>();
        const lf::Collision collision{collider, other, collider.attachedRigidbody(), impulse, {}};
        player->OnCollisionEnter(collision);
    }

    lf::Rigidbody& body() { return *player->rigid; }
    GameState state() const { return run->GameState(); }

    Tarvo::CoinManager* wallet = nullptr;
};

}  // namespace crashtest
