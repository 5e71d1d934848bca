/*
 * Drives content cars along a bare road in simulated time and checks where they end up. The Lane
 * fixture loads the road and hands out cars and blockers; a test then steps the harness and reads
 * the transforms. Speeds and turn times are fixed when a car is added, so expected distances
 * follow by multiplication. Blink counts, other speeds and blockers are set before the first
 * frame, because the car starts reacting as soon as frames run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "actors/CarController.h"
#include "content/Templates.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "player/DrivingScene.h"
#include "support/Harness.h"

namespace {

using namespace lf;

// A flat road, one content car on it, and static blockers where a test puts them.
struct Lane {
    Lane() {
        harness.LoadScene("Lane", [] {
            GameObject& road = GameObject::Create("Road");
            // The box is 0.5 thick, so a centre at -0.25 puts the road surface at y = 0. It
            // reaches x = -20 to 20 and z = -1000 to 1000, far beyond any drive here.
            road.transform().SetPosition({0, -0.25f, 0});
            road.AddComponent<BoxCollider>().SetSize({40, 0.5f, 2000});
        });
    }
    CarController& AddCar(Vec3 at, bool reverse) {
        GameObject& car = Instantiate(content::Templates().cars[0], at, IdentityRotation());
        CarController& controller = *car.GetComponent<CarController>();
        controller.speed = 10;
        controller.turnTime = 0.6f;
        // The car is created facing plus z, so the flag has to be in place before
        // InitializeDirection is called.
        controller.isReverseCar = reverse;
        controller.InitializeDirection();
        return controller;
    }
    // Three units high, so a centre at y = 1.5 stands it on the road. A blocker at z = 12 has its
    // near face at z = 11.
    void Block(Vec3 at) {
        GameObject& blocker = GameObject::Create("Blocker");
        blocker.transform().SetPosition(at);
        blocker.AddComponent<BoxCollider>().SetSize({2, 3, 2});
    }
    lf::testing::Harness harness{3, 1.0 / 30.0, true};
};

// Heading in degrees: 0 along plus z, positive towards plus x, so a forward of (1, 0, 0) gives 90.
float Yaw(const CarController& car) {
    const Vec3 f = car.transform().forward();
    return std::atan2(f.x, f.z) * kRad2Deg;
}

TEST(CarController, AForwardCarWithAClearRoadKeepsItsLane) {
    Lane lane;
    CarController& car = lane.AddCar({4, 1, 0}, false);
    lane.harness.Seconds(3);
    EXPECT_FLOAT_EQ(car.transform().position().x, 4);
    // Three seconds at 10 units a second make 30; one frame's travel is about 0.33, inside the
    // tolerance.
    EXPECT_NEAR(car.transform().position().z, 30, 0.5);
    EXPECT_NEAR(car.transform().position().y, 1, 0.05) << "it rides on the road";
}

TEST(CarController, ABlockedCarBlinksSlidesAndTiltsIntoAFreeLaneAndNoFurther) {
    struct Case {
        float startX;
        float blockedSide;  // x of a blocked neighbour lane, or 0 for none
        float endX;
    };
    // Lanes lie 4 apart. A car at -8 or 8 has a single neighbour to go to, and the other rows
    // block one side to force the other. Zero can mean "none" because no row needs the middle lane
    // blocked.
    const Case cases[] = {{-8, 0, -4}, {8, 0, 4}, {0, 4, -4}, {0, -4, 4}, {-4, -8, 0}};
    for (const Case& c : cases) {
        Lane lane;
        CarController& car = lane.AddCar({c.startX, 1, 0}, false);
        lane.Block({c.startX, 1.5f, 12});
        if (c.blockedSide != 0) lane.Block({c.blockedSide, 1.5f, 0});
        // The light on the side the car will slide to: the row {0, 4, -4} watches the left one.
        const auto& indicator =
            (c.endX > c.startX ? car.rightIndicatorObject : car.leftIndicatorObject)
                ->GetComponent<MeshRenderer>()
                ->material();
        const Color rest = indicator->color;
        float maxYaw = 0;
        bool lit = false;
        bool slidEarly = false;
        for (int frame = 0; frame < 90; ++frame) {
            lane.harness.Frames(1);
            const float x = car.transform().position().x;
            // Thirty frames are one second, in which x must not change at all, hence the exact
            // comparison.
            if (frame < 30 && x != c.startX) slidEarly = true;
            if (indicator->color != rest) lit = true;
            maxYaw = std::max(maxYaw, std::abs(Yaw(car)));
            // Checked in each frame, so an overshoot that is corrected later still fails.
            EXPECT_GE(x, std::min(c.startX, c.endX) - 1e-3f);
            EXPECT_LE(x, std::max(c.startX, c.endX) + 1e-3f);
        }
        EXPECT_TRUE(lit) << c.startX;
        EXPECT_FALSE(slidEarly) << "the blinking comes first";
        EXPECT_FLOAT_EQ(car.transform().position().x, c.endX) << c.startX;
        EXPECT_GT(maxYaw, 10) << "it tilts";
        EXPECT_NEAR(Yaw(car), 0, 1e-3) << "and comes back straight";
    }
}

TEST(CarController, SeesAMovingCarAheadAndChangesLane) {
    struct Case {
        const char* ahead;
        bool reverse;
        float speed;
    };
    const Case cases[] = {{"a slower car", false, 2}, {"an oncoming car", true, 10}};
    for (const Case& c : cases) {
        Lane lane;
        CarController& car = lane.AddCar({0, 1, 0}, false);
        // Without blinks the slide can begin as soon as the other car is seen.
        car.blinkCount = 0;
        // Without a lane change the slower car's gap of 25 would shrink by 8 a second to 1, and
        // the oncoming car's 45 would be gone after 2.25 s, both within the run.
        CarController& other = lane.AddCar({0, 1, c.reverse ? 45.0f : 25.0f}, c.reverse);
        other.speed = c.speed;
        lane.harness.Seconds(3);
        EXPECT_NE(car.transform().position().x, 0) << "it saw " << c.ahead;
        EXPECT_FLOAT_EQ(other.transform().position().x, 0) << c.ahead << " kept its lane";
        EXPECT_GT(glm::distance(car.transform().position(), other.transform().position()), 3)
            << "no collision with " << c.ahead;
    }
}

TEST(CarController, SeesThePlayersVehicleAheadAndChangesLane) {
    drivingtest::DrivingScene scene;
    GameObject& object = Instantiate(content::Templates().cars[0], {0, 1, -30}, IdentityRotation());
    CarController& car = *object.GetComponent<CarController>();
    car.speed = 10;
    car.turnTime = 0.6f;
    car.blinkCount = 0;
    car.InitializeDirection();
    // Four seconds at 10 units a second carry the car from z = -30 to about 10.
    scene.harness.Seconds(4);
    EXPECT_FLOAT_EQ(scene.x(), 0) << "the vehicle stands waiting for the run";
    EXPECT_NE(car.transform().position().x, 0);
    EXPECT_GT(car.transform().position().z, 0) << "and drove on past it";
}

TEST(CarController, WithBothNeighboursBlockedItStaysInItsLane) {
    Lane lane;
    CarController& car = lane.AddCar({0, 1, 0}, false);
    lane.Block({0, 1.5f, 12});
    lane.Block({4, 1.5f, 2});
    lane.Block({-4, 1.5f, 2});
    // Short enough to end at about z = 10, before the car meets the blocker's face at 11.
    lane.harness.Seconds(1);
    EXPECT_FLOAT_EQ(car.transform().position().x, 0);
}

TEST(CarController, AReverseCarDrivesTowardsMinusZAndNeverTurns) {
    Lane lane;
    CarController& car = lane.AddCar({0, 1, 100}, true);
    lane.Block({0, 1.5f, 90});
    lane.harness.Seconds(0.5);
    EXPECT_NEAR(car.transform().forward().z, -1, 1e-4);
    // Half a second brings it to about 95, still short of the blocker, whose near face is at 91.
    EXPECT_LT(car.transform().position().z, 97);
    lane.harness.Seconds(2);
    EXPECT_FLOAT_EQ(car.transform().position().x, 0);
}

TEST(CarController, StopMovingHoldsTheCarAndStopTurnEndsASlideAtOnce) {
    Lane lane;
    CarController& car = lane.AddCar({0, 1, 0}, false);
    car.blinkCount = 0;
    lane.Block({0, 1.5f, 12});
    // A tenth of a second: the slide has begun, but its 0.6 s turn time is far from over when the
    // flags are set.
    lane.harness.Frames(3);
    car.stopMoving = true;
    car.stopTurn = true;
    const Vec3 held = car.transform().position();
    lane.harness.Seconds(1);
    EXPECT_NEAR(car.transform().position().z, held.z, 1e-3);
    EXPECT_NEAR(car.transform().position().x, held.x, 1e-3);
    // Guards the check on x above, which would prove nothing if the car had never left its lane.
    EXPECT_NE(held.x, 0) << "with no blinks the slide had started at once";
}

}  // namespace
