/*
 * Drives the player's vehicle from the start of a run through its crash and revival. Entering
 * Playing starts a speed ramp; FixedUpdate turns currentSpeed into forward velocity, while swipes
 * move the vehicle sideways by writing its position directly. A hit lowers the health and may end
 * in Crash, which announces the death, frees the body and starts a spin that Revive can still
 * cancel. The visible character is a child model, expected as the first child, which is swapped
 * when the fill event arrives. Nearly every step checks for the Playing state, so leaving it hands
 * the body over to physics.
 */
#include "player/PlayerController.h"

#include <cmath>

#include "actors/CarController.h"
#include "actors/CoinManager.h"
#include "actors/ObstacleController.h"
#include "characters/CharacterManager.h"
#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/MeshHolder.h"
#include "platform/core/Screen.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"
#include "player/CameraController.h"
#include "run/GameEvents.h"
#include "run/GameManager.h"
#include "run/Lanes.h"
#include "services/SoundManager.h"

using namespace lf;

namespace {

constexpr const char* kFirstCharacterKey = "FirstInstantiatedCharacterIndex";
constexpr const char* kLastSwitchedKey = "LastSwitchedCharacterIndex";
constexpr float kSetUpSpeed = 5;
constexpr float kRampStartSpeed = 30;
constexpr float kRampSeconds = 60;
constexpr float kGaugeReportInterval = 0.5f;
constexpr float kBoostDecayDelay = 1;
constexpr float kBoostDecayDivisor = 10;
constexpr float kParticleAhead = 30;
constexpr int kLastFullScaleCharacter = 16;
constexpr float kLargeModelScale = 0.25f;
constexpr float kFullHealth = 5;
constexpr float kRoadHeight = 0.5f;
constexpr float kPushSideways = 40;
constexpr float kPushTopSpeed = 200;
constexpr float kPushForwardFactor = 2;
constexpr float kSpinTorque = -500;
constexpr float kInterstitialDelay = 2;
constexpr float kSwapSeconds = 0.3f;

GameManager& RunController() {
    return *GameManager::Instance();
}

bool IsPlaying() {
    return RunController().GameState() == GameState::Playing;
}

}  // namespace

// Indices 0 to 16 are shown at full scale, 17 and up at a quarter. Every place that sets a model's
// final scale goes through here, so a revived or swapped model matches the first one.
float PlayerController::ModelScale(int characterIndex) {
    return characterIndex > kLastFullScaleCharacter ? kLargeModelScale : 1.0f;
}

void PlayerController::OnEnable() {
    GameManager::GameStateChanged().Add(*this, &PlayerController::OnGameStateChanged);
    GameEvents::OnCompleteFill().Add(*this, &PlayerController::SwitchToNextCharacter);
}

void PlayerController::OnDisable() {
    GameManager::GameStateChanged().Remove(*this, &PlayerController::OnGameStateChanged);
    GameEvents::OnCompleteFill().Remove(*this, &PlayerController::SwitchToNextCharacter);
}

void PlayerController::Start() {
    CharacterManager& roster = *CharacterManager::Instance();
    // Written when the key is absent, so later starts keep the first index even after the
    // character has changed.
    if (!Preferences::HasKey(kFirstCharacterKey)) {
        Preferences::SetInt(kFirstCharacterKey, roster.CurrentCharacterIndex());
        Preferences::Save();
        Debug::Log(Format("🎉 First instantiated character index saved: {0}",
                          roster.CurrentCharacterIndex()));
    }
    SetUpModel();
    currentSpeed = kSetUpSpeed;
    rigid = GetComponent<Rigidbody>();
    ShowParticle(false);
    rigid->SetMaxAngularVelocity(maxAngularVelocity);
    rigid->ResetCenterOfMass();
}

void PlayerController::SetUpModel() {
    const CharacterManager& roster = *CharacterManager::Instance();
    // With an empty roster the object keeps its own mesh; otherwise that mesh is hidden below, so
    // it does not show through the character.
    if (roster.characters.empty()) return;
    const int index = roster.CurrentRosterIndex();
    if (MeshRenderer* renderer = GetComponent<MeshRenderer>()) renderer->SetEnabled(false);
    if (MeshHolder* filter = GetComponent<MeshHolder>()) filter->SetSharedMesh(nullptr);
    // The model is made a child so that it moves and tilts with the vehicle. Revive and
    // SwitchToNextCharacter find it again as child 0.
    GameObject& model = Instantiate(*roster.characters[index], transform().position(),
                                    transform().rotation(), &transform());
    model.transform().SetLocalPosition(Vec3(0));
    model.transform().SetLocalRotation(IdentityRotation());
    model.transform().SetLocalScale(Vec3(ModelScale(index)));
}

void PlayerController::OnGameStateChanged(GameState newState, GameState) {
    if (newState != GameState::Playing) return;
    if (Tarvo::SoundManager* sound = Tarvo::SoundManager::Instance()) sound->PlayMotorSound();
    StartCoroutine(AccelerateToPlayerSpeed());
}

Sequence PlayerController::AccelerateToPlayerSpeed() {
    isAccelerating = true;
    const float target = RunController().playerSpeed;
    float elapsed = 0;
    float nextReport = 0;
    // The speed follows the time elapsed, not the previous speed. With a target of 90, it is 60
    // after 30 seconds. Because it is overwritten every frame, a boost given during the ramp would
    // be lost, which is why ReadSwipe refuses one while isAccelerating is set.
    while (elapsed < kRampSeconds && IsPlaying()) {
        elapsed += Time::deltaTime();
        currentSpeed =
            kRampStartSpeed + (target - kRampStartSpeed) * Clamp01(elapsed / kRampSeconds);
        // Reports are spaced by elapsed time, so the gauge hears about twice a second whatever the
        // frame rate. The first falls in the first frame, as nextReport starts at 0.
        if (elapsed >= nextReport) {
            ReportSpeedToGauge();
            nextReport += kGaugeReportInterval;
        }
        co_await NextFrame();
    }
    currentSpeed = target;
    // A ramp cut short by a crash, or ended at once by a revival, never reached that speed.
    if (IsPlaying()) ReportSpeedToGauge();
    isAccelerating = false;
}

void PlayerController::ReportSpeedToGauge() {
    SpeedReported().Raise(currentSpeed);
}

void PlayerController::FixedUpdate() {
    if (!IsPlaying()) return;
    // The whole velocity is replaced at each physics step, so any sideways or upward speed from a
    // contact is dropped during play. After a crash this no longer runs, and the push and spin can
    // take effect.
    rigid->SetVelocity(Vec3(0, 0, currentSpeed));
    if (particle) {
        particle->transform().SetPosition(transform().position() + Vec3(0, 0, kParticleAhead));
    }
}

void PlayerController::Update() {
    // A touch made while nothing could be steered (a pause, a screen before the run) is
    // no swipe, even if it ends once the car can be steered again.
    if (!IsPlaying() || RunController().IsPaused()) {
        touchSteers_ = false;
        return;
    }
    ReadSwipe();
}

void PlayerController::ReadSwipe() {
    if (Input::touchCount() == 0) return;
    const Touch& touch = Input::GetTouch(0);
    if (touch.phase == TouchPhase::Began) {
        mouseDownPosition = Vec3(touch.position, 0);
        touchSteers_ = true;
        return;
    }
    if (touch.phase != TouchPhase::Ended || !touchSteers_) return;
    touchSteers_ = false;
    mouseUpPosition = Vec3(touch.position, 0);
    // Distances are start minus end, so a swipe to the right is negative: from 300 to 480 on a
    // screen 1080 wide gives about -0.17. Dividing by the screen's size lets one threshold serve
    // every resolution.
    xDistance = (mouseDownPosition.x - mouseUpPosition.x) / static_cast<float>(Screen::width());
    yDistance = (mouseDownPosition.y - mouseUpPosition.y) / static_cast<float>(Screen::height());
    // The absolute value makes a swipe up or down count alike, and a diagonal one can both boost
    // and change lane.
    if (std::abs(yDistance) >= RunController().verticalThresholdSwipe && !isAccelerating) Boost();
    if (std::abs(xDistance) > RunController().horizontalThresholdSwipe) ChangeLane();
}

void PlayerController::Boost() {
    if (!isParticleActive) ShowParticle(true);
    // One swipe adds a single frame's worth: a factor of 60 at 60 frames a second adds 1. The
    // sequence started below takes it off again.
    currentSpeed += Time::deltaTime() * RunController().increaseSpeedFactor;
    isSpeedBoostActive = true;
    StartCoroutine(ResetSpeedAfterDelay());
}

void PlayerController::ChangeLane() {
    // The running change must end first; otherwise two sequences would write x and the rotation in
    // the same frame.
    StopTurning();
    const float angle = RunController().rotateAngle;
    // Each first step runs at once, so the tilt sees where the lane change has already got to.
    if (xDistance < 0) {
        rightTurn_ = StartCoroutine(TurnRight());
        tilt_ = StartCoroutine(Rotate(angle));
        if (cameraController) cameraController->StartCoroutine(cameraController->TurnRight());
    } else {
        leftTurn_ = StartCoroutine(TurnLeft());
        tilt_ = StartCoroutine(Rotate(-angle));
        if (cameraController) cameraController->StartCoroutine(cameraController->TurnLeft());
    }
}

Sequence PlayerController::ResetSpeedAfterDelay() {
    co_await Seconds(kBoostDecayDelay);
    // Decay runs at a tenth of the boost factor: with a factor of 50 and a frame of 0.02 seconds,
    // 0.1 is lost per frame. Holding Up or W, or a running ramp, suspends it without ending the
    // loop.
    while (isSpeedBoostActive && IsPlaying()) {
        const GameManager& run = RunController();
        const bool held = Input::GetKey(Key::UpArrow) || Input::GetKey(Key::W);
        if (!isAccelerating && !held && currentSpeed > run.playerSpeed) {
            currentSpeed -= run.increaseSpeedFactor * Time::deltaTime() / kBoostDecayDivisor;
            // The last step may fall below the run's speed, so it is set back to exactly that.
            // Clearing the flag ends this loop and any other still waiting from an earlier boost.
            if (currentSpeed <= run.playerSpeed) {
                isSpeedBoostActive = false;
                currentSpeed = run.playerSpeed;
                if (isParticleActive) ShowParticle(false);
            }
        }
        co_await NextFrame();
    }
}

void PlayerController::StopTurning() {
    StopCoroutine(leftTurn_);
    StopCoroutine(rightTurn_);
    StopCoroutine(tilt_);
    leftTurn_ = {};
    rightTurn_ = {};
    tilt_ = {};
    // The sequences are stopped before this, so none writes an older x over the rounded one. The
    // next change then starts from a lane and not from between two.
    SetX(lanes::RoundedX(transform().position().x));
    transform().SetRotation(IdentityRotation());
}

Sequence PlayerController::TurnLeft() {
    return ChangeLaneBy(-lanes::kWidth);
}

Sequence PlayerController::TurnRight() {
    return ChangeLaneBy(lanes::kWidth);
}

Sequence PlayerController::ChangeLaneBy(float offset) {
    const float startX = lanes::RoundedX(transform().position().x);
    const float endX = startX + offset;
    // A change past the outer lane ends here without moving the vehicle, and the tilt started
    // after it finds the vehicle still in its lane.
    if (!lanes::WithinOuterLanes(endX)) co_return;
    float t = 0;
    while (t < RunController().playerturntime) {
        t += Time::deltaTime();
        // Clamping stops a long last frame from carrying the vehicle past its lane. The position
        // is worked out from the start rather than added up, so the frame rate does not alter
        // where it ends.
        SetX(startX + (endX - startX) * Clamp01(t / RunController().playerturntime));
        co_await NextFrame();
    }
    SetX(endX);
}

Sequence PlayerController::Rotate(float angle) {
    // ChangeLane starts the lane change first. One leading inward from an outer lane has already
    // moved x off the edge, so it tilts; a refused one has not, so it does not.
    const float x = transform().position().x;
    // Not in the outermost lanes themselves.
    if (x <= -lanes::kOuter || x >= lanes::kOuter) co_return;
    const Quat startRot = transform().rotation();
    const Quat endRot = AngleAxis(angle, kUp);
    // The tilt goes out over half of playerturntime and comes back over half of turnTime, so the
    // two halves differ in length when those settings do.
    for (float t = 0; t < RunController().playerturntime / 2;) {
        t += Time::deltaTime();
        transform().SetRotation(Nlerp(startRot, endRot, t / (RunController().playerturntime / 2)));
        co_await NextFrame();
    }
    for (float r = 0; r < RunController().turnTime / 2;) {
        r += Time::deltaTime();
        transform().SetRotation(Nlerp(endRot, startRot, r / (RunController().turnTime / 2)));
        co_await NextFrame();
    }
    transform().SetRotation(IdentityRotation());
}

void PlayerController::ShowParticle(bool shown) {
    // The flag is kept even when there is no particle object, so callers can test it without
    // looking for one.
    isParticleActive = shown;
    if (!particle) return;
    particle->gameObject().SetActive(shown);
}

void PlayerController::SetX(float x) {
    const Vec3 p = transform().position();
    transform().SetPosition(Vec3(x, p.y, p.z));
}

void PlayerController::OnCollisionEnter(const Collision& collision) {
    if (!IsPlaying()) return;
    if (collision.gameObject.CompareTag("Car")) HitCar(collision);
    if (collision.gameObject.CompareTag("Obstacle")) HitObstacle(collision);
}

void PlayerController::HitCar(const Collision& collision) {
    GameObject& car = collision.gameObject;
    // The impulse's length is the damage, taken from the same health by cars and obstacles and
    // added up over the run until Revive refills it.
    initialHealth -= glm::length(collision.impulse);
    const Vec3 direction = Normalized(car.transform().position() - transform().position());
    CarController& controller = *car.GetComponent<CarController>();
    // The car's own driving and turning are halted and its locks released, so from here the
    // physics alone moves it.
    controller.stopMoving = true;
    controller.stopTurn = true;
    car.GetComponent<Rigidbody>()->SetConstraints(MotionLocks::None);
    if (PassesCrashTest()) Crash(direction);
    Push(car);
}

void PlayerController::HitObstacle(const Collision& collision) {
    GameObject& obstacle = collision.gameObject;
    initialHealth -= glm::length(collision.impulse);
    const Vec3 offset = obstacle.transform().position() - transform().position();
    if (ObstacleController* controller = obstacle.GetComponent<ObstacleController>()) {
        controller->OnHitByPlayer(Normalized(offset));
    }
    // The offset is not normalised here, so a more distant centre gives a stronger torque than
    // HitCar's unit direction would. CrashSpin evens out the final spin speed.
    if (PassesCrashTest()) Crash(offset);
    Push(obstacle);
}

// True means the hit is a crash. At the run's full speed any hit is one; below it, from a health
// of 5, impulses of 2 and then 3 are needed.
bool PlayerController::PassesCrashTest() const {
    return initialHealth <= 0 || currentSpeed >= RunController().playerSpeed;
}

void PlayerController::Push(const GameObject& other) {
    // The vehicle is thrown away from what it hit: to the right when that lies to its left,
    // otherwise to the left. Forward, a speed of 50 gives (200 - 50) * 2 = 300. Callers push after
    // Crash, which has by then released the locks that would hold x.
    const float sideways =
        other.transform().position().x < rigid->position().x ? kPushSideways : -kPushSideways;
    const float forward = (kPushTopSpeed - currentSpeed) * kPushForwardFactor;
    rigid->AddForce(Vec3(sideways, 0, forward), ForceKind::Impulse);
}

void PlayerController::Crash(Vec3 direction) {
    Tarvo::SoundManager::PlayEffect(&Tarvo::SoundManager::gameOver);
    // Listeners hear of the death before the shake and the spin begin.
    Die();
    if (cameraController) cameraController->StartCoroutine(cameraController->Shake());
    if (isParticleActive) ShowParticle(false);
    rigid->SetConstraints(MotionLocks::None);
    // The handle is kept so that Revive can stop the spin and the interstitial waiting behind it.
    crashSpin_ = StartCoroutine(CrashSpin(direction));
}

void PlayerController::Die() {
    PlayerDied().Raise();
    if (Tarvo::SoundManager* sound = Tarvo::SoundManager::Instance()) sound->StopMotorSound();
}

Sequence PlayerController::CrashSpin(Vec3 torqueDirection) {
    // Torque is given over two physics steps to let the body start turning; its direction is then
    // read back below.
    for (int step = 0; step < 2; ++step) {
        co_await FixedStep();
        rigid->AddTorque(torqueDirection * kSpinTorque, ForceKind::Force);
    }
    co_await EndOfFrame();
    // An axis that is not turning at all spins the positive way.
    const Vec3 spin = rigid->angularVelocity();
    // Physics decides which way each axis turns, and the speed is then fixed: with a maximum of
    // 10, (0.4, -2, 0) becomes (10, -10, 10).
    rigid->SetAngularVelocity(Vec3(Sign(spin.x), Sign(spin.y), Sign(spin.z)) * maxAngularVelocity);
    co_await Seconds(kInterstitialDelay);
    InterstitialDue().Raise();
}

void PlayerController::OnTriggerEnter(Collider& other) {
    GameObject& coin = other.gameObject();
    // Once the run is no longer being played, coins touched by the wreck are not counted.
    if (!coin.CompareTag("Gold") || !IsPlaying()) return;
    Tarvo::CoinManager& wallet = *Tarvo::CoinManager::Instance();
    wallet.AddCoins(1);
    Tarvo::SoundManager::PlayEffect(&Tarvo::SoundManager::hitGold);
    // The coin is hidden rather than destroyed, and moved under the wallet so that its former
    // parent no longer holds it.
    coin.SetActive(false);
    coin.transform().SetParent(&wallet.transform());
}

void PlayerController::Revive() {
    // The crash is undone: its interstitial would interrupt the revived run.
    StopCoroutine(crashSpin_);
    crashSpin_ = {};
    initialHealth = kFullHealth;
    // The wreck's motion is cleared before the locks return. Z stays free for FixedUpdate to
    // drive; lane changes still work with x locked, because SetX writes the position itself.
    rigid->SetVelocity(Vec3(0));
    rigid->SetAngularVelocity(Vec3(0));
    rigid->SetConstraints(MotionLocks::FreezePositionX | MotionLocks::FreezePositionY |
                          MotionLocks::FreezeRotation);
    const float z = transform().position().z;
    // The distance travelled is kept, while the vehicle returns to x = 0, upright and at road
    // height.
    transform().SetPositionAndRotation(Vec3(0, kRoadHeight, z), IdentityRotation());
    transform().MarkPlaced();
    if (isParticleActive) ShowParticle(false);
    if (transform().childCount() > 0) {
        Transform& model = *transform().GetChild(0);
        model.SetLocalPosition(Vec3(0));
        model.SetLocalRotation(IdentityRotation());
        model.SetLocalScale(
            Vec3(ModelScale(CharacterManager::Instance()->CurrentCharacterIndex())));
    }
    currentSpeed = kSetUpSpeed;
    isAccelerating = false;
    StartCoroutine(AccelerateToPlayerSpeed());
}

void PlayerController::SwitchToNextCharacter() {
    Debug::Log(FormatInto(logLine_, "SwitchToNextCharacter() START --- Current Index: {0}",
                          CharacterManager::Instance()->CurrentCharacterIndex()));
    if (transform().childCount() == 0) {
        InstantiateNextCharacter();
        return;
    }
    Transform& oldModel = *transform().GetChild(0);
    // The reference is held in a member for the callback, which tests it because the model may be
    // gone before the shrinking ends.
    swappedOut_ = oldModel.gameObject();
    // Only `this` is captured, so the callback fits in the function without an allocation.
    Tween::ScaleUniform(oldModel, 0, kSwapSeconds).SetEase(Ease::InBack).OnComplete([this] {
        if (swappedOut_) Destroy(*swappedOut_);
        swappedOut_.reset();
        InstantiateNextCharacter();
    });
}

// Runs once the old model is gone, or at once if there was none. The roster must hold at least one
// character.
void PlayerController::InstantiateNextCharacter() {
    CharacterManager& roster = *CharacterManager::Instance();
    // From the character shown, so a stored index outside the roster never reaches past it.
    int next = roster.CurrentRosterIndex() + 1;
    // Past the end the choice returns to the first: with three characters, index 2 leads to 3 and
    // so to 0.
    if (next >= static_cast<int>(roster.characters.size())) next = 0;
    Debug::Log(FormatInto(
        logLine_, "SwitchToNextCharacter() MIDDLE --- Next Index after wrap-around check: {0}",
        next));
    roster.SetCurrentCharacterIndex(next);
    // One save, which waits on the disk, covers both writes: the list's when it grows.
    Preferences::SetInt(kLastSwitchedKey, next);
    if (!CharacterManager::AddToUnlockedList(next)) Preferences::Save();
    Transform& model = Instantiate(*roster.characters[next], &transform()).transform();
    Tarvo::SoundManager::PlayEffect(&Tarvo::SoundManager::switchCharacter);
    model.SetLocalPosition(Vec3(0));
    model.SetLocalRotation(IdentityRotation());
    // Zero before the tween starts, so the new model grows from nothing instead of showing at full
    // size first.
    model.SetLocalScale(Vec3(0));
    Tween::ScaleUniform(model, ModelScale(next), kSwapSeconds).SetEase(Ease::OutBack);
    Debug::Log(FormatInto(logLine_, "SwitchToNextCharacter() END --- Character Instantiated: {0}",
                          roster.characters[next]->name()));
    // Told last, when the new index is stored and the model is in place for listeners to find.
    GameEvents::HandleSwitchCharacter(next);
}
