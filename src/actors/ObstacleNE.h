#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

// A trigger volume that throws the vehicle's wreck up and back when it tumbles in after a
// crash; during play it does nothing.
class ObstacleNE : public lf::Behaviour {
  public:
    float forceStrength = 500;
    // Made a unit vector at use.
    lf::Vec3 forceDirection{0, 1, -1};

    void OnTriggerEnter(lf::Collider& other) override;
};
