/*
 * Crashes the vehicle into one hazard per case and follows the wreck. The fixture brings the
 * vehicle to a steady speed, places a car or obstacle ahead and lets frames pass until the game is
 * over. From then on the test checks, frame by frame, that the wreck stays near the road, above
 * the ground and in the camera's picture, and at the end that it has tumbled. The cases are rows
 * of a table, so a new crash needs only a new row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "actors/CarController.h"
#include "content/Templates.h"
#include "content/Tuning.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/render/Camera.h"
#include "player/CameraController.h"
#include "player/PlayerController.h"
#include "run/Lanes.h"
#include "run/RunFixture.h"

namespace {

using namespace lf;
using runtest::RealScene;
namespace tun = content::tuning;

enum class Hazard { ForwardCar, OncomingCar, Obstacle };

struct WreckCase {
    const char* name;
    Hazard hazard;
    int kind;      // among the scene's cars or obstacles
    float offset;  // the hazard's x from the vehicle's: 2 is half a lane, as in a lane change
    float carSpeed;
    bool duringTheRamp = false;  // at 40, where the hit points decide the crash
};

// GoogleTest finds this function by its name and argument type and uses it to show a failing case
// by name instead of as raw bytes.
void PrintTo(const WreckCase& c, std::ostream* out) {
    *out << c.name;
}

class Wreck : public ::testing::TestWithParam<WreckCase> {
  protected:
    // Driving steadily (the ramp stopped), with the camera settled behind the vehicle.
    void Drive(bool duringTheRamp) {
        Camera::main()->GetComponent<CameraController>()->SetEnabled(true);
        run.StartGame();
        // Comes after StartGame, which would otherwise leave the ramp free to change the speed set
        // below. With it stopped, the vehicle meets the hazard at a known speed.
        player.StopAllCoroutines();
        player.isAccelerating = false;
        player.currentSpeed = duringTheRamp ? 40 : run.playerSpeed;
        scene.harness.Seconds(1.5);
    }

    void PlaceAhead(const WreckCase& c) {
        // The hazard is placed relative to where the vehicle is now, so Drive has to come first.
        // With the vehicle at x = 0 and an offset of -2, it stands at x = -2, 40 ahead.
        const Vec3 at = player.transform().position() + Vec3(c.offset, 0, 40);
        const content::GameTemplates& templates = content::Templates();
        if (c.hazard == Hazard::Obstacle) {
            Instantiate(templates.obstacles[c.kind], Vec3(at.x, 0.5f, at.z), IdentityRotation());
            return;
        }
        GameObject& car = Instantiate(templates.cars[c.kind], Vec3(at.x, 1, at.z),
                                      IdentityRotation(), &scene.activeCars());
        CarController& controller = *car.GetComponent<CarController>();
        controller.speed = c.carSpeed;
        controller.isReverseCar = c.hazard == Hazard::OncomingCar;
        // Called last, once the speed and the reverse flag of this car are set.
        controller.InitializeDirection();
    }

    // The order of these members matters: run is taken from scene and player from run, and members
    // are initialised in the order they are declared.
    RealScene scene;
    GameManager& run = scene.manager();
    PlayerController& player = *run.playerController;
};

TEST_P(Wreck, TumblesOnTheRoadInsideTheCameraViewUntilTheGameOverScreen) {
    const WreckCase& c = GetParam();
    Drive(c.duringTheRamp);
    PlaceAhead(c);
    // Stops at the first frame that is no longer Playing, so the checks below begin right at the
    // crash. If nothing is hit within 60 frames, the ASSERT after the loop fails.
    for (int frame = 0; frame < 60 && run.GameState() == GameState::Playing; ++frame) {
        scene.harness.Frames(1);
    }
    ASSERT_EQ(run.GameState(), GameState::GameOver) << "the vehicle crashed";

    constexpr float kTwoLanesOffTheRoad = lanes::kRoadWidth * 0.5f + 2 * lanes::kWidth;
    constexpr float kBelowTheGround = -0.5f;
    const Camera& camera = *Camera::main();
    // A copy, not a reference, so it keeps the rotation at the crash while the wreck turns on.
    const Quat atTheCrash = player.transform().rotation();
    float turned = 0;
    // The game-over screen comes 1.2 s after the crash.
    for (int frame = 0; frame < 60; ++frame) {
        // At 30 frames a second, 1.2 s is 36 frames, so the 60 frames checked here run past the
        // game-over screen.
        scene.harness.Frames(1);
        const Vec3 at = player.transform().position();
        ASSERT_LT(std::abs(at.x), kTwoLanesOffTheRoad) << "frame " << frame;
        ASSERT_GT(at.y, kBelowTheGround) << "frame " << frame;
        const Vec3 seen = camera.WorldToViewportPoint(at);
        // Checked before x and y, because a point behind the camera can still project to
        // coordinates between 0 and 1.
        ASSERT_GT(seen.z, 0) << "in front of the camera, frame " << frame;
        ASSERT_TRUE(seen.x >= 0 && seen.x <= 1 && seen.y >= 0 && seen.y <= 1)
            << "in the picture, frame " << frame << ": " << seen.x << ", " << seen.y;
        // Keeps the largest turn, not the last one, since a wreck may roll back: angles of 20, 45
        // and 10 leave 45, which passes.
        turned = std::max(turned, Angle(atTheCrash, player.transform().rotation()));
    }
    EXPECT_GT(turned, 30) << "the wreck tumbles";
}

constexpr float kSlow = tun::kMinCarSpeed;
constexpr float kFast = tun::kMaxCarSpeed;

// Every kind of car, from behind and head-on, and clipped half a lane off; every kind of
// obstacle, full on and clipped; and a few crashes at the speed of the first minute.
constexpr WreckCase kCases[] = {
    {"SedanAhead", Hazard::ForwardCar, 0, 0, kSlow},
    {"VanAhead", Hazard::ForwardCar, 1, 0, kFast},
    {"TaxiAhead", Hazard::ForwardCar, 2, 0, kSlow},
    {"SedanOncoming", Hazard::OncomingCar, 0, 0, kFast},
    {"VanOncoming", Hazard::OncomingCar, 1, 0, kSlow},
    {"TaxiOncoming", Hazard::OncomingCar, 2, 0, kFast},
    {"SedanClippedOnTheRight", Hazard::ForwardCar, 0, 2, kSlow},
    {"TaxiClippedOnTheLeft", Hazard::ForwardCar, 2, -2, kFast},
    {"VanOncomingClipped", Hazard::OncomingCar, 1, -2, kFast},
    {"Cones", Hazard::Obstacle, 0, 0, 0},
    {"ConesClipped", Hazard::Obstacle, 0, 2, 0},
    {"Roadblock", Hazard::Obstacle, 1, 0, 0},
    {"RoadblockClipped", Hazard::Obstacle, 1, -2, 0},
    {"ConcreteWall", Hazard::Obstacle, 2, 0, 0},
    {"ConcreteWallClipped", Hazard::Obstacle, 2, 2, 0},
    {"Monster", Hazard::Obstacle, 3, 0, 0},
    {"MonsterClipped", Hazard::Obstacle, 3, -2, 0},
    {"SedanAheadDuringTheRamp", Hazard::ForwardCar, 0, 0, kSlow, true},
    {"VanOncomingDuringTheRamp", Hazard::OncomingCar, 1, 0, kFast, true},
    {"ConcreteWallDuringTheRamp", Hazard::Obstacle, 2, 0, 0, true},
};

// The case name becomes part of the test name, so it must be unique in the table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Crashes, Wreck, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
