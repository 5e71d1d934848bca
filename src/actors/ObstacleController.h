#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace lf {
class Rigidbody;
class Transform;
}  // namespace lf

// An obstacle held still by code until the vehicle hits it; the physics then knocks it away.
// A monster keeps turning to face the vehicle.
class ObstacleController : public lf::Behaviour {
  public:
    lf::Ref<lf::Rigidbody> rb;
    bool isMonster = false;
    lf::Ref<lf::Transform> player;

    void Start() override;
    void Update() override;

    // `hitDirection`: the unit vector from the vehicle to the obstacle.
    void OnHitByPlayer(lf::Vec3 hitDirection);

  private:
    void FindPlayer();
};
