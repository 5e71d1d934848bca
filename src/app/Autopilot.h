#pragma once

#include <optional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "run/GameState.h"

namespace lf {
class Input;
}
class GameManager;
class CarController;

namespace lf::app {

// --autopilot: plays as a person would, only through swipes and taps on the screen. Each frame
// it looks down the road: it fires at what blocks its lane when it holds a rocket, dodges into
// a clear lane otherwise, and steers for rocket pickups and coins. On the game-over screen it
// taps restart, so a demo runs for ever; given a share of revivals, it takes that share of its
// game overs back onto the road through the rewarded advert when REVIVE is offered, and
// restarts when it is not. It starts nothing: --autostart presses play.
class Autopilot {
  public:
    // `reviveShare`, 0 to 1: of the game-over screens it reaches, the share on which it taps
    // REVIVE, spread evenly (with 0.5, every second one).
    Autopilot(Engine& engine, Input& input, double reviveShare = 0);
    ~Autopilot();
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;

    // Off, it only dodges and fires, and takes the coins and rockets that lie in its way, as a
    // beginner does.
    bool seeksPickups = true;

    // Game seconds from each start to its crash, in order.
    const std::vector<double>& survivals() const { return survivals_; }
    int revivals() const { return revivals_; }

  private:
    void Look();
    void Drive(GameManager& run);
    // On the game-over screen: revive when this game over is one to revive and REVIVE is
    // offered, else restart (also after a revival's advert that did not pay).
    void LeaveTheGameOverScreen();
    bool RevivesThisGameOver();
    void OnGameStateChanged(GameState now, GameState before);
    // Notes where the cars and obstacles are and how fast they go, and the lanes of the nearest
    // pickups ahead, once a frame: every lane weighed reads the same notes.
    void Survey(const GameManager& run);
    // A car's controller, noted by the car's place among the driving cars: the places change
    // seldom, and finding a component costs a search through the car's components.
    struct Driver {
        const GameObject* car = nullptr;
        Ref<const CarController> controller;
    };
    static const CarController* DriverOf(const GameObject& car, Driver& noted);
    // Seconds until the player, keeping its speed, meets the first car or obstacle in the lane
    // at `laneX`; infinite when none comes. Moving over, anything beside counts as met now.
    float SecondsToImpact(const GameManager& run, float laneX, bool movingOver) const;
    bool FireIfReady();
    // The side (a lane's width, signed) of the first move towards the lane that stays open
    // longest, or 0 when staying is as good; `escape` gets that lane's seconds to impact.
    float TowardsTheSafestLane(const GameManager& run, float laneX, float here,
                               float& escape) const;
    // The lane of the nearest rocket pickup ahead, else of the nearest coin.
    std::optional<float> PickupLane() const;
    void Swipe(float side);
    void TapOn(const GameObject& button);

    Engine& engine_;
    Input& input_;
    Engine::HookId hook_;
    Event<GameState, GameState>::Token stateToken_;
    std::optional<double> startedAt_;
    std::vector<double> survivals_;
    int cooldown_ = 0;
    double reviveShare_;
    int gameOvers_ = 0;
    int revivals_ = 0;
    // Whether the game over on screen has had its one REVIVE tap.
    bool reviveTried_ = false;

    struct Hazard {
        Vec3 at;
        float speed;  // along +z
    };
    std::vector<Hazard> hazards_;
    std::vector<Driver> drivers_;
    std::optional<float> rocketLane_;
    std::optional<float> coinLane_;
};

}  // namespace lf::app
