/*
 * Animates a coin with three coroutines. Start runs the spin and the bob side by side; GoUp ends
 * the bob through the stop flag and starts the rise, so that only one of them sets the height. The
 * rise finishes by parking the coin under the wallet's object and deactivating it.
 */
#include "actors/CoinController.h"

#include "actors/CoinManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

using namespace lf;

namespace {

// A step per frame, not per second: 60 frames a second make 120 degrees a second.
constexpr float kSpinDegreesPerFrame = 2;
constexpr float kBobHeight = 0.5f;
constexpr float kHalfCycle = 0.5f;
constexpr float kRiseHeight = 10;
constexpr float kRiseTime = 0.5f;

void SetHeight(Transform& transform, float y) {
    Vec3 position = transform.position();
    position.y = y;
    transform.SetPosition(position);
}

}  // namespace

void CoinController::Start() {
    StartCoroutine(Spin());
    StartCoroutine(Bob());
}

void CoinController::GoUp() {
    stop = true;
    StartCoroutine(Rise());
}

Sequence CoinController::Spin() {
    for (;;) {
        // A frame in which no game time passes (a paused run) is no frame of the spin.
        if (Time::deltaTime() > 0) transform().Rotate(kUp, kSpinDegreesPerFrame, Space::Self);
        co_await NextFrame();
    }
}

Sequence CoinController::Bob() {
    for (;;) {
        // Each cycle ends back at its own low point, because the fractions are clamped to 1, so
        // reading the height anew does not make the coin drift.
        const float low = transform().position().y;
        const float high = low + kBobHeight;
        for (float elapsed = 0; elapsed < kHalfCycle;) {
            // Tested before each write, so the bob never overwrites a height set by the rise.
            if (stop) co_return;
            elapsed += Time::deltaTime();
            SetHeight(transform(), low + (high - low) * Clamp01(elapsed / kHalfCycle));
            co_await NextFrame();
        }
        for (float elapsed = 0; elapsed < kHalfCycle;) {
            if (stop) co_return;
            elapsed += Time::deltaTime();
            SetHeight(transform(), high + (low - high) * Clamp01(elapsed / kHalfCycle));
            co_await NextFrame();
        }
    }
}

Sequence CoinController::Rise() {
    const float start = transform().position().y;
    const float end = start + kRiseHeight;
    for (float elapsed = 0; elapsed < kRiseTime;) {
        elapsed += Time::deltaTime();
        SetHeight(transform(), start + (end - start) * Clamp01(elapsed / kRiseTime));
        co_await NextFrame();
    }
    // Deactivating ends this sequence, so everything else comes first.
    if (MeshCollider* collider = GetComponent<MeshCollider>()) collider->SetEnabled(true);
    transform().SetPosition(Vec3(0));
    // Needs a live CoinManager: its object becomes the parent of the parked coin.
    transform().SetParent(&Tarvo::CoinManager::Instance()->transform());
    gameObject().SetActive(false);
}
