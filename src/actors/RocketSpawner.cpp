/*
 * Turns presses of the fire button into rockets, limited by a stock and a cool-down. A press ends
 * in a shot or in a warning; Update then advances the cool-down and refreshes the ammo indicators.
 * The warning runs as a chain of tweens, and isWarningAnimating shuts out presses until the chain
 * has ended.
 */
#include "actors/RocketSpawner.h"

#include "platform/core/CreationRules.h"
#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/SoundManager.h"

using namespace lf;

namespace {

constexpr float kRocketSpeed = 200;
constexpr float kPopSeconds = 0.2f;
constexpr float kWarningHoldSeconds = 1;

void SetShown(const Ref<Text>& text, bool shown) {
    if (text) text->gameObject().SetActive(shown);
}

}  // namespace

void RocketSpawner::Awake() {
    TakeInstance(lf::SceneInstance<RocketSpawner>(), *this);
}

void RocketSpawner::Start() {
    UpdateButtonInteractable();
    UpdateRocketUI();
    if (fireButton) fireButton->onClick.Add(*this, &RocketSpawner::OnFireButtonPressed);
    SetGauge(1);
    if (cooldownFill) cooldownFill->gameObject().SetActive(true);
}

void RocketSpawner::Update() {
    if (isOnCooldown) {
        cooldownTimer += Time::deltaTime();
        // After 0.5 s of a 2 s cool-down the gauge stands at 0.25.
        SetGauge(cooldownTimer / cooldownDuration);
        if (cooldownDuration <= cooldownTimer) {
            isOnCooldown = false;
            // The last frame usually overshoots the duration, so the gauge is set to exactly full.
            SetGauge(1);
        }
    }
    UpdateButtonInteractable();
}

void RocketSpawner::OnFireButtonPressed() {
    if (isWarningAnimating) return;
    // Stock is tested before the cool-down, so an empty stock reports "No Ammo!" even while the
    // gauge is refilling.
    if (rocketCount <= 0) {
        ShowWarning("No Ammo!");
        return;
    }
    if (isOnCooldown) {
        ShowWarning("Cooling Down!");
        return;
    }
    FireRocket();
    rocketCount -= 1;
    UpdateRocketUI();
    isOnCooldown = true;
    cooldownTimer = 0;
    SetGauge(0);
    if (cooldownFill) cooldownFill->transform().MarkPlaced();
}

void RocketSpawner::AddRocket(int amount) {
    rocketCount += amount;
    UpdateRocketUI();
    UpdateButtonInteractable();
}

void RocketSpawner::FireRocket() {
    if (!rocketPrefab || !firePoint) return;
    Tarvo::SoundManager::PlayEffect(&Tarvo::SoundManager::missle);
    GameObject& rocket = Instantiate(*rocketPrefab, firePoint->position(), firePoint->rotation());
    if (Rigidbody* body = rocket.GetComponent<Rigidbody>()) {
        body->SetVelocity(firePoint->forward() * kRocketSpeed);
    }
}

void RocketSpawner::ShowWarning(const std::string& message) {
    // Leaves before the flag is raised: without a label no tween would run to lower it, and
    // presses would stay blocked.
    if (!mainnoammo) return;
    isWarningAnimating = true;
    mainnoammo->text = message;
    mainnoammo->transform().SetLocalScale(Vec3(0));
    SetShown(mainnoammo, true);
    // The callbacks run later, when the spawner may be gone, so they hold a Ref and test it before
    // use.
    const Ref<RocketSpawner> self(*this);
    // The whole chain takes 0.2 s to grow, 1 s to hold and 0.2 s to shrink, 1.4 s in all.
    Tween::ScaleUniform(*mainnoammo, 1, kPopSeconds).SetEase(Ease::OutBack).OnComplete([self] {
        Tween::DelayedCall(
            kWarningHoldSeconds,
            [self] {
                if (self) self->HideWarning();
            },
            true);
    });
}

void RocketSpawner::HideWarning() {
    if (!mainnoammo) return;
    const Ref<RocketSpawner> self(*this);
    Tween::ScaleUniform(*mainnoammo, 0, kPopSeconds).SetEase(Ease::InBack).OnComplete([self] {
        if (!self) return;
        SetShown(self->mainnoammo, false);
        // Lowered only once the label is hidden, so a new warning cannot start on top of a
        // shrinking one.
        self->isWarningAnimating = false;
    });
}

void RocketSpawner::UpdateRocketUI() {
    if (rocketCountText) rocketCountText->text = Format("x{0}", rocketCount);
}

void RocketSpawner::UpdateButtonInteractable() {
    const bool inStock = rocketCount > 0;
    if (bullet) bullet->gameObject().SetActive(inStock);
    SetShown(noammo, !inStock);
}

void RocketSpawner::SetGauge(float amount) {
    if (cooldownFill) cooldownFill->SetFillAmount(amount);
}
