#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace lf {
class Camera;
}

// Makes the camera decide visibility with a taller view than it draws with, so that objects a
// little above or below the frame still count as seen; the picture does not change.
class BenderCamera : public lf::Behaviour {
  public:
    // Extra share of the vertical field of view used for visibility (0.3 = 30 % more).
    float extraCullHeight = 0.3f;
    lf::Ref<lf::Camera> _camera;

    void Start() override;
    void OnPreCull() override;
    void OnPreRender() override;
};
