#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/SceneContext.h"
#include "platform/core/Template.h"

namespace lf {
class Button;
class Image;
class Text;
class Transform;
}  // namespace lf

// The rocket stock and the fire button: a press launches a rocket from the fire point, then
// the gauge refills over the cool-down; a press that cannot fire pops a warning instead.
class RocketSpawner : public lf::Behaviour {
  public:
    // A scene may have none (no rockets to fire): reach it through a check.
    static RocketSpawner* Instance() { return lf::FindSceneInstance<RocketSpawner>(); }

    const lf::Template* rocketPrefab = nullptr;
    // Rockets leave from here along its forward axis.
    lf::Ref<lf::Transform> firePoint;
    lf::Ref<lf::Button> fireButton;
    lf::Ref<lf::Text> rocketCountText;
    // 0 just after a shot, 1 when ready.
    lf::Ref<lf::Image> cooldownFill;
    // Shown while there are rockets in stock...
    lf::Ref<lf::Image> bullet;
    // ...and this while there are none.
    lf::Ref<lf::Text> noammo;
    // The pop-up warning.
    lf::Ref<lf::Text> mainnoammo;
    bool isWarningAnimating = false;
    float cooldownDuration = 2;
    float cooldownTimer = 0;
    bool isOnCooldown = false;
    // In memory only.
    int rocketCount = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    void OnFireButtonPressed();
    void AddRocket(int amount);
    void FireRocket();
    // Pops `message` up for 1.4 s; presses are ignored meanwhile.
    void ShowWarning(const std::string& message);
    void UpdateRocketUI();
    // Switches the two ammo indicators (never the button itself).
    void UpdateButtonInteractable();

  private:
    void SetGauge(float amount);
    void HideWarning();
};
