#pragma once

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"

// A traffic car: drives straight at its own speed; a forward car that finds its way blocked
// blinks, slides into a free neighbouring lane and gives a short yaw tilt towards it.
class CarController : public lf::Behaviour {
  public:
    float speed = 0;
    // Seconds of the slide; each half of the tilt lasts half of it.
    float turnTime = 0;
    // Oncoming: faces and drives towards -z and never changes lanes.
    bool isReverseCar = false;
    lf::Ref<lf::GameObject> leftIndicatorObject;
    lf::Ref<lf::GameObject> rightIndicatorObject;
    lf::Color indicatorBlinkColor{1, 0, 0, 1};
    int blinkCount = 3;
    float blinkDuration = 0.2f;
    lf::Ref<lf::Rigidbody> rigid;
    bool stopMoving = false;
    bool stopTurn = false;

    void Awake() override;
    void FixedUpdate() override;
    void OnDisable() override;

    // Makes the facing and the direction of motion agree with isReverseCar.
    void InitializeDirection();

  private:
    void CheckAndTurn();
    void TryTurn(lf::Vec3 direction, float moveX, float angle,
                 const std::shared_ptr<lf::Material>& indicatorMat);
    lf::Sequence BlinkAndTurn(std::shared_ptr<lf::Material> mat, float x, float angle);
    lf::Sequence Turn(float x);
    lf::Sequence Rotate(float angle);
    lf::Vec3 RayOrigin() const;

    lf::Vec3 movingDirection{0, 0, 1};
    bool isTurning = false;
    std::shared_ptr<lf::Material> leftMat;
    std::shared_ptr<lf::Material> rightMat;
};
