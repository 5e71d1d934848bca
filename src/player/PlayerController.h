#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SceneContext.h"
#include "platform/core/Sequence.h"
#include "run/GameState.h"

namespace lf {
class Collider;
class GameObject;
class ParticleSystem;
class Rigidbody;
struct Collision;
}  // namespace lf

class CameraController;

// The player's vehicle: driven forward along +z by its body's velocity, it changes lane on a
// horizontal swipe (with a short yaw tilt) and boosts on a vertical one once the start-of-run
// speed ramp is over. Cars and obstacles wear down its hit points and, once the ramp is over or
// the points are gone, crash it; coins are collected by driving through them; each full booster
// bar swaps its model for the next character of the roster.
class PlayerController : public lf::Behaviour {
  public:
    // Raised by the vehicle's fatal contact.
    static lf::Event<>& PlayerDied() { return Shared().playerDied; }
    // Raised with the speed for the gauge, every half second of the start-of-run ramp and at
    // its end.
    static lf::Event<float>& SpeedReported() { return Shared().speedReported; }
    // Raised two seconds after a crash that no revival has undone: time for an interstitial.
    static lf::Event<>& InterstitialDue() { return Shared().interstitialDue; }

    // Model scale on the vehicle: the large roster models above index 16 are shown smaller.
    static float ModelScale(int characterIndex);

    lf::Ref<CameraController> cameraController;
    // The speed effect, shown while a boost lasts.
    lf::Ref<lf::ParticleSystem> particle;
    float currentSpeed = 5;
    float maxAngularVelocity = 25;
    lf::Ref<lf::Rigidbody> rigid;
    // Screen pixels where the current touch began and ended; z is always 0.
    lf::Vec3 mouseDownPosition{0, 0, 0};
    lf::Vec3 mouseUpPosition{0, 0, 0};
    // The last swipe as fractions of the screen; positive when the finger moved left / down.
    float xDistance = 0;
    float yDistance = 0;
    bool isAccelerating = false;
    bool isParticleActive = false;
    bool isSpeedBoostActive = false;
    // Hit points: each contact with a car or obstacle takes off the length of its impulse.
    float initialHealth = 5;

    void OnEnable() override;
    void OnDisable() override;
    // Set-up: the first character's key, the current character's model, the body.
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(const lf::Collision& collision) override;
    // Coin pickups.
    void OnTriggerEnter(lf::Collider& other) override;

    void OnGameStateChanged(GameState newState, GameState oldState);
    // From 30 up to the run controller's playerSpeed over 60 s, while Playing.
    lf::Sequence AccelerateToPlayerSpeed();
    // One second after a boost, brings the speed back down to playerSpeed.
    lf::Sequence ResetSpeedAfterDelay();
    lf::Sequence TurnLeft();
    lf::Sequence TurnRight();
    // Yaws out to `angle` degrees and back to straight ahead.
    lf::Sequence Rotate(float angle);

    // Raises PlayerDied, then stops the engine sound.
    void Die();
    // Back on the road at x = 0, y = 0.5 where it stopped, locked, still and at full health.
    void Revive();
    // Shrinks the current model away, then InstantiateNextCharacter.
    void SwitchToNextCharacter();
    // The next character of the roster (wrapping to 0) grows in as the vehicle's model and
    // becomes unlocked.
    void InstantiateNextCharacter();

  private:
    struct SharedState {
        lf::Event<> playerDied;
        lf::Event<float> speedReported;
        lf::Event<> interstitialDue;
    };
    static SharedState& Shared() { return lf::SceneContext::Current().Get<SharedState>(); }

    void SetUpModel();
    void HitCar(const lf::Collision& collision);
    void HitObstacle(const lf::Collision& collision);
    bool PassesCrashTest() const;
    // Away from the other object's side, and forward by what the vehicle lacks of 200.
    void Push(const lf::GameObject& other);
    void Crash(lf::Vec3 direction);
    lf::Sequence CrashSpin(lf::Vec3 torqueDirection);
    void ReadSwipe();
    void Boost();
    void ChangeLane();
    // Stops the running lane change and tilt, and squares the vehicle up.
    void StopTurning();
    lf::Sequence ChangeLaneBy(float offset);
    void ShowParticle(bool shown);
    void SetX(float x);
    void ReportSpeedToGauge();

    // The touch under way began while the car could be steered.
    bool touchSteers_ = false;
    lf::SequenceHandle leftTurn_;
    lf::SequenceHandle rightTurn_;
    lf::SequenceHandle tilt_;
    // Ends with the crash's interstitial; a revival stops it.
    lf::SequenceHandle crashSpin_;
    lf::Ref<lf::GameObject> swappedOut_;  // the model the running swap shrinks away
    std::string logLine_;  // the swap's log lines are formatted here, keeping its memory
};
