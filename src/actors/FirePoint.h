#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace lf {
class Transform;
}

// Where rockets leave from: kept at an offset from the vehicle, facing straight down the road.
// It is not the vehicle's child, because the vehicle's children are its character models.
class FirePoint : public lf::Behaviour {
  public:
    lf::Ref<lf::Transform> vehicle;
    lf::Vec3 offset{0, 0, 0};

    void LateUpdate() override;
};
