/*
 * Drives a traffic car along the road and moves it one lane aside when something blocks its way.
 * Each fixed step pushes the body forward and, for a car that is free to turn, casts a ray ahead;
 * a hit leads to the choice of a side, a check of the lane there, and a coroutine that blinks,
 * shifts and tilts the car. The isTurning flag keeps a second turn from starting while one is
 * under way, and stopTurn both prevents new turns and cuts short the shift and the tilt.
 */
#include "actors/CarController.h"

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tween.h"
#include "run/Lanes.h"

using namespace lf;

namespace {

constexpr float kLookAhead = 15;
constexpr float kSideLook = 4;
constexpr float kTargetLaneLook = 10;
constexpr float kTiltAngle = 15;
// Rays start a little above the car's origin.
constexpr Vec3 kRayRise{0, 0.5f, 0};

// Coins and pickups are trigger volumes, not traffic.
bool Blocked(Vec3 origin, Vec3 direction, float distance) {
    return Physics::Raycast(origin, direction, distance, LayerMask::kDefaultRaycastLayers,
                            QueryTriggers::Ignore);
}

// Null when there is no indicator or it has no renderer; BlinkAndTurn then skips the colours but
// keeps the same waits.
std::shared_ptr<Material> OwnMaterial(const Ref<GameObject>& indicator) {
    if (!indicator) return nullptr;
    MeshRenderer* renderer = indicator->GetComponent<MeshRenderer>();
    return renderer ? renderer->material() : nullptr;
}

}  // namespace

void CarController::Awake() {
    rigid = GetComponent<Rigidbody>();
    InitializeDirection();
    leftMat = OwnMaterial(leftIndicatorObject);
    rightMat = OwnMaterial(rightIndicatorObject);
}

// Facing and direction are both derived from isReverseCar at this moment, so a later change of the
// flag needs another call.
void CarController::InitializeDirection() {
    transform().SetRotation(isReverseCar ? AngleAxis(180, kUp) : IdentityRotation());
    movingDirection = isReverseCar ? -kForward : kForward;
}

void CarController::OnDisable() {
    // A turn that is cut off before its last line would leave the flag set, and FixedUpdate would
    // then never look for a turn again.
    isTurning = false;
}

Vec3 CarController::RayOrigin() const {
    return transform().position() + kRayRise;
}

void CarController::FixedUpdate() {
    if (!stopMoving) {
        rigid->MovePosition(transform().position() +
                            movingDirection * speed * Time::fixedDeltaTime());
    }
    // stopMoving is not tested here: a halted car still looks ahead and may change lanes.
    if (isReverseCar || stopTurn || isTurning) return;
    if (Blocked(RayOrigin(), glm::normalize(movingDirection), kLookAhead)) CheckAndTurn();
}

void CarController::CheckAndTurn() {
    const float laneX = lanes::RoundedX(transform().position().x);
    // An exact comparison of floats, so it relies on RoundedX giving the very value of the lane
    // constant. From an outer lane the only way is inwards.
    if (laneX == -lanes::kOuter) {
        TryTurn(kRight, lanes::kWidth, -kTiltAngle, rightMat);
        return;
    }
    if (laneX == lanes::kOuter) {
        TryTurn(-kRight, -lanes::kWidth, kTiltAngle, leftMat);
        return;
    }
    const bool rightBlocked = Blocked(RayOrigin(), kRight, kSideLook);
    const bool leftBlocked = Blocked(RayOrigin(), -kRight, kSideLook);
    if (rightBlocked && leftBlocked) return;
    bool goRight = !rightBlocked;
    // With both sides free, chance decides; a random number is drawn in this case alone.
    if (!rightBlocked && !leftBlocked) goRight = Random::value() <= 0.5f;
    if (goRight) {
        TryTurn(kRight, lanes::kWidth, -kTiltAngle, rightMat);
    } else {
        TryTurn(-kRight, -lanes::kWidth, kTiltAngle, leftMat);
    }
}

void CarController::TryTurn(Vec3 direction, float moveX, float angle,
                            const std::shared_ptr<Material>& indicatorMat) {
    // The probe stands one lane over and looks 10 units ahead and 10 behind. If either ray hits,
    // nothing starts and isTurning stays false, so the next fixed step tries again.
    const Vec3 probe = RayOrigin() + direction * lanes::kWidth;
    if (Blocked(probe, kForward, kTargetLaneLook)) return;
    if (Blocked(probe, -kForward, kTargetLaneLook)) return;
    StartCoroutine(BlinkAndTurn(indicatorMat, moveX, angle));
}

Sequence CarController::BlinkAndTurn(std::shared_ptr<Material> mat, float x, float angle) {
    isTurning = true;
    // Kept before the first blink, so that every blink fades back to the same colour.
    const Color rest = mat ? mat->color : kWhite;
    for (int i = 0; i < blinkCount; ++i) {
        if (mat) Tween::ColorTo(ColorOf(mat), indicatorBlinkColor, blinkDuration);
        co_await Seconds(blinkDuration);
        if (mat) Tween::ColorTo(ColorOf(mat), rest, blinkDuration);
        co_await Seconds(blinkDuration);
    }
    // The tilt begins only once the sideways shift has ended.
    co_await Turn(x);
    co_await Rotate(angle);
    isTurning = false;
}

Sequence CarController::Turn(float x) {
    const float startX = transform().position().x;
    const float endX = startX + x;
    float elapsed = 0;
    while (elapsed < turnTime && !stopTurn) {
        elapsed += Time::deltaTime();
        // Read afresh each frame and changed in x alone, so the forward movement made by
        // FixedUpdate meanwhile is kept.
        Vec3 position = transform().position();
        // The clamp makes the last step land on endX: with a turnTime of 0.5 and an elapsed time
        // of 0.6 the ratio is held at 1.
        position.x = startX + (endX - startX) * Clamp01(elapsed / turnTime);
        transform().SetPosition(position);
        co_await NextFrame();
    }
}

Sequence CarController::Rotate(float angle) {
    const Quat start = transform().rotation();
    // The sign flips here: a move to the right passes -15 and yaws the car to +15. The first half
    // of turnTime goes to that angle, the second half back to the start.
    const Quat target = EulerRotation({0, -angle, 0});
    const float half = turnTime * 0.5f;
    float elapsed = 0;
    while (elapsed < half && !stopTurn) {
        elapsed += Time::deltaTime();
        transform().SetRotation(Nlerp(start, target, Clamp01(elapsed / half)));
        co_await NextFrame();
    }
    elapsed = 0;
    while (elapsed < half && !stopTurn) {
        elapsed += Time::deltaTime();
        transform().SetRotation(Nlerp(target, start, Clamp01(elapsed / half)));
        co_await NextFrame();
    }
}
