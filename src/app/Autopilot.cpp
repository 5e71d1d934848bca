#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "actors/CarController.h"
#include "actors/RocketSpawner.h"
#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "player/PlayerController.h"
#include "run/GameManager.h"
#include "ui/UIManager.h"

namespace lf::app {

namespace {

constexpr float kLaneWidth = 4;
constexpr float kOuterLane = 8;
// Closer than this across, a car or obstacle overlaps the player's lane.
constexpr float kLaneHalfWidth = 2.6f;
constexpr float kLookAhead = 200;
// Room kept from a car beside when moving over.
constexpr float kCarLength = 5;
// Seconds until something in the lane reaches the player: within kFireWithin a rocket goes
// at it, within kPlanWithin the player moves over to a lane that gives kWorthMoving more.
constexpr float kFireWithin = 1.2f;
constexpr float kPlanWithin = 2.2f;
constexpr float kWorthMoving = 0.3f;
// About how long a lane change takes; a lane crossed on the way to another must stay open
// this much longer.
constexpr float kSecondsPerMove = 0.3f;
constexpr float kCrossingMargin = 0.6f;
constexpr int kMostLanesAtOnce = 2;
constexpr float kSeekDistance = 80;
// Pickups are worth a lane change only into a lane this clear.
constexpr float kSeekWhenClear = 2.2f;
// A person's pace: a lane change takes about this long to finish.
constexpr int kFramesBetweenMoves = 6;
constexpr int kFramesBetweenRestartTaps = 30;

bool Shown(const Ref<GameObject>& object) {
    return object && object->activeInHierarchy();
}

}  // namespace

Autopilot::Autopilot(Engine& engine, Input& input, double reviveShare)
    : engine_(engine),
      input_(input),
      hook_(engine.AddHook(FrameStage::Callbacks, [this] { Look(); })),
      stateToken_(GameManager::GameStateChanged().Add(
          [this](GameState now, GameState before) { OnGameStateChanged(now, before); })),
      reviveShare_(std::clamp(reviveShare, 0.0, 1.0)) {
    survivals_.reserve(64);
    hazards_.reserve(256);
    drivers_.reserve(256);
}

Autopilot::~Autopilot() {
    GameManager::GameStateChanged().Remove(stateToken_);
    engine_.RemoveHook(hook_);
}

void Autopilot::OnGameStateChanged(GameState now, GameState before) {
    if (now == GameState::Playing) {
        if (before == GameState::GameOver) {
            ++revivals_;
            Debug::Log(Format("Autopilot: revived, {0} revivals", revivals_));
        }
        startedAt_ = Time::time();
        cooldown_ = 0;
    } else if (before == GameState::Playing && startedAt_) {
        survivals_.push_back(Time::time() - *startedAt_);
        Debug::Log(Format("Autopilot: crashed after {0} s", survivals_.back()));
        startedAt_.reset();
    }
    if (now == GameState::GameOver) {
        ++gameOvers_;
        reviveTried_ = false;
    }
}

void Autopilot::Look() {
    GameManager* run = GameManager::Instance();
    if (!run || !run->playerController) return;
    if (--cooldown_ > 0) return;
    // A paused run waits for the person who paused it; a swipe would press the panel's buttons.
    if (run->IsPaused()) return;
    if (run->GameState() == GameState::Playing) {
        Drive(*run);
    } else if (run->GameState() == GameState::GameOver) {
        LeaveTheGameOverScreen();
    }
}

void Autopilot::LeaveTheGameOverScreen() {
    UIManager* screens = UIManager::instance();
    if (!screens || !Shown(screens->restartBtn)) return;
    const Button* restart = screens->restartBtn->GetComponentInChildren<Button>();
    // A player's tap on a button that has only just appeared is ignored: wait as a player would.
    if (restart && restart->JustAppeared()) return;
    if (!reviveTried_ && Shown(screens->revive) && RevivesThisGameOver()) {
        const Button* revive = screens->revive->GetComponent<Button>();
        if (revive && revive->JustAppeared()) return;
        reviveTried_ = true;
        TapOn(*screens->revive);
        cooldown_ = kFramesBetweenRestartTaps;
        return;
    }
    reviveTried_ = true;
    // The screen's restart group holds the button itself.
    if (restart) {
        TapOn(restart->gameObject());
        cooldown_ = kFramesBetweenRestartTaps;
    }
}

bool Autopilot::RevivesThisGameOver() {
    // Spread evenly by count rather than drawn, so the road's random numbers stay the game's.
    const auto due = [this](int gameOvers) {
        return static_cast<int>(std::floor(gameOvers * reviveShare_ + 1e-9));
    };
    return due(gameOvers_) > due(gameOvers_ - 1);
}

void Autopilot::Drive(GameManager& run) {
    // Lane changes go a lane's width from the nearest whole x, so after a knock the player's
    // lanes are where it was knocked to.
    const float laneX = RoundToEven(run.playerController->transform().position().x);
    Survey(run);
    const float here = SecondsToImpact(run, laneX, false);
    if (here < kPlanWithin) {
        float escape = 0;
        const float side = TowardsTheSafestLane(run, laneX, here, escape);
        // A rocket clears the lane when no other lane is safe.
        if ((side == 0 || escape < kPlanWithin) && here < kFireWithin && FireIfReady()) return;
        if (side != 0) Swipe(side);
        return;
    }
    const std::optional<float> wanted = PickupLane();
    const float goal = wanted ? *wanted : std::clamp(laneX, -kLaneWidth, kLaneWidth);
    if (goal != laneX) {
        const float side = goal > laneX ? kLaneWidth : -kLaneWidth;
        if (SecondsToImpact(run, laneX + side, true) > kSeekWhenClear) Swipe(side);
    }
}

float Autopilot::TowardsTheSafestLane(const GameManager& run, float laneX, float here,
                                      float& escape) const {
    // Each lane's time to impact, reached lane by lane: every lane on the way must stay open
    // until the player has passed it.
    float bestSide = 0;
    // Close to impact, any lane with more time is worth it.
    float best = here + (here < kFireWithin ? 0.05f : kWorthMoving);
    int bestSteps = 0;
    for (const float side : {-kLaneWidth, kLaneWidth}) {
        for (int steps = 1; steps <= kMostLanesAtOnce; ++steps) {
            const float x = laneX + side * static_cast<float>(steps);
            if (std::abs(x) > kOuterLane + 0.1f) break;
            const float there = SecondsToImpact(run, x, true);
            const bool better = there > best + 0.01f || (there > best - 0.01f && steps < bestSteps);
            if (better) {
                best = there;
                bestSide = side;
                bestSteps = steps;
            }
            // A lane to cross must stay open while the player is in it.
            if (there < kSecondsPerMove * static_cast<float>(steps) + kCrossingMargin) break;
        }
    }
    escape = best;
    return bestSide;
}

bool Autopilot::FireIfReady() {
    RocketSpawner* rockets = RocketSpawner::Instance();
    if (!rockets || rockets->rocketCount <= 0 || rockets->isOnCooldown ||
        rockets->isWarningAnimating || !rockets->fireButton) {
        return false;
    }
    TapOn(rockets->fireButton->gameObject());
    return true;
}

void Autopilot::Survey(const GameManager& run) {
    hazards_.clear();
    const std::vector<Transform*>& cars = run.activeCarManager->transform().children();
    if (drivers_.size() < cars.size()) drivers_.resize(cars.size());
    for (std::size_t i = 0; i < cars.size(); ++i) {
        const Transform* car = cars[i];
        const CarController* driver = DriverOf(car->gameObject(), drivers_[i]);
        const float speed = !driver || driver->stopMoving ? 0
                            : driver->isReverseCar        ? -driver->speed
                                                          : driver->speed;
        hazards_.push_back({car->position(), speed});
    }
    const Vec3 me = run.playerController->transform().position();
    float rocketDz = kSeekDistance;
    float coinDz = kSeekDistance;
    rocketLane_.reset();
    coinLane_.reset();
    for (const Ref<GameObject>& tile : run.roadTiles()) {
        if (!tile) continue;
        for (const Transform* item : tile->transform().children()) {
            const GameObject& object = item->gameObject();
            if (!object.activeInHierarchy()) continue;
            if (object.CompareTag("Obstacle")) {
                hazards_.push_back({item->position(), 0});
                continue;
            }
            const bool rocket = object.CompareTag("Rocket");
            if (!rocket && !object.CompareTag("Gold")) continue;
            const Vec3 at = item->position();
            const float dz = at.z - me.z;
            float& bestDz = rocket ? rocketDz : coinDz;
            if (dz > 5 && dz < bestDz && std::abs(at.x) <= kOuterLane + 0.5f) {
                bestDz = dz;
                (rocket ? rocketLane_ : coinLane_) = std::round(at.x / kLaneWidth) * kLaneWidth;
            }
        }
    }
}

const CarController* Autopilot::DriverOf(const GameObject& car, Driver& noted) {
    if (noted.car != &car || !noted.controller) {
        noted.car = &car;
        noted.controller = car.GetComponent<CarController>();
    }
    return noted.controller.get();
}

float Autopilot::SecondsToImpact(const GameManager& run, float laneX, bool movingOver) const {
    if (std::abs(laneX) > kOuterLane + 0.1f) return 0;
    const Vec3 me = run.playerController->transform().position();
    const float mySpeed = run.playerController->currentSpeed;
    float soonest = kInfinity;
    for (const Hazard& hazard : hazards_) {
        const Vec3 at = hazard.at;
        // A car between lanes is sliding over: it may end up in either.
        const float offLane = std::abs(at.x - std::round(at.x / kLaneWidth) * kLaneWidth);
        const float reach = offLane > 0.05f ? kLaneHalfWidth + 1 : kLaneHalfWidth;
        if (std::abs(at.x - laneX) >= reach) continue;
        const float dz = at.z - me.z;
        // Moving over, the player closes in on what is just ahead while it crosses.
        const float closing = std::max(mySpeed - hazard.speed, 0.0f);
        if (movingOver && dz > -kCarLength && dz < kCarLength + closing * kSecondsPerMove) {
            soonest = 0;
        } else if (dz > 0 && dz < kLookAhead && mySpeed > hazard.speed) {
            soonest = std::min(soonest, dz / (mySpeed - hazard.speed));
        }
    }
    return soonest;
}

std::optional<float> Autopilot::PickupLane() const {
    if (!seeksPickups) return std::nullopt;
    return rocketLane_ ? rocketLane_ : coinLane_;
}

void Autopilot::Swipe(float side) {
    const Vec2 centre(Screen::width() * 0.5f, Screen::height() * 0.5f);
    const Vec2 across((side > 0 ? 0.25f : -0.25f) * Screen::width(), 0);
    input_.Swipe(centre, centre + across, 1);
    cooldown_ = kFramesBetweenMoves;
}

void Autopilot::TapOn(const GameObject& button) {
    if (const RectTransform* rect = button.GetComponent<RectTransform>()) {
        input_.Tap(rect->screenRect().center());
        cooldown_ = kFramesBetweenMoves;
    }
}

}  // namespace lf::app
