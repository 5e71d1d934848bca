/*
 * Checks what a crash does to the vehicle, the run, the other object and the coins, and how a
 * revival undoes it. Most contacts are made to order through the scene's Contact, which hands the
 * vehicle a collision with a chosen impulse, so the cars can stand hundreds of units away; one
 * test lets the physics produce the hit. What is fatal depends on the ramp at the start of a run:
 * during it only running out of hit points ends the run, after it any contact does.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "actors/ObstacleController.h"
#include "platform/core/Math.h"
#include "player/CrashScene.h"
#include "support/Expect.h"
#include "support/Listening.h"

namespace {

using crashtest::CrashScene;
using lf::MotionLocks;

struct ContactCase {
    const char* tag;
    bool pastTheRamp;
    float impulse;
    bool crashes;
};

// GoogleTest finds PrintTo by argument-dependent lookup and uses it in failure messages in place
// of raw bytes.
void PrintTo(const ContactCase& c, std::ostream* out) {
    *out << c.tag << (c.pastTheRamp ? " after" : " during") << " the ramp, impulse " << c.impulse;
}

class CrashRule : public ::testing::TestWithParam<ContactCase> {};

TEST_P(CrashRule, HitPointsDecideDuringTheRampAndAnyContactIsFatalAfterIt) {
    const ContactCase& c = GetParam();
    CrashScene scene;
    if (c.pastTheRamp) {
        scene.PlayPastTheRamp();
    } else {
        scene.run->StartGame();
        scene.harness.Seconds(1);
    }
    // One unit to the left and five in front: the sideways offset is what gives the push to the
    // right that the end of the test checks.
    const lf::Vec3 ahead = scene.player->transform().position() + lf::Vec3(-1, 0.5f, 5);
    lf::GameObject* other = nullptr;
    // Wrapped in a string_view so that the text is compared, not the pointers.
    if (std::string_view(c.tag) == "Car") {
        other = &scene.Car(ahead).gameObject();
    } else {
        other = &lf::Instantiate(content::Templates().obstacles[0], ahead, lf::IdentityRotation());
        scene.harness.Frames(1);
    }
    // 0.6 and 0.8 are the sides of a right triangle with hypotenuse 1, so the vector's length is
    // the case's impulse. 3 leaves 2 hit points and 5 leaves none.
    scene.Contact(*other, {0, c.impulse * 0.6f, -c.impulse * 0.8f});

    EXPECT_NEAR(scene.player->initialHealth, 5 - c.impulse, 1e-5) << "the impulse's length";
    EXPECT_EQ(scene.state(), c.crashes ? GameState::GameOver : GameState::Playing);
    EXPECT_EQ(scene.body().constraints(),
              c.crashes ? MotionLocks::None : MotionLocks::FreezeRotation);
    // This holds whether or not the hit is fatal: even the light bump of 3 stops the car and frees
    // its body.
    if (CarController* car = other->GetComponent<CarController>()) {
        EXPECT_TRUE(car->stopMoving);
        EXPECT_TRUE(car->stopTurn);
        EXPECT_EQ(car->rigid->constraints(), MotionLocks::None);
    } else {
        EXPECT_FALSE(other->GetComponent<lf::Rigidbody>()->isKinematic()) << "knocked loose";
    }
    const float xBefore = scene.player->transform().position().x;
    scene.harness.Frames(2);
    // A sideways impulse of 40, for at least the one step before the forward motion resumes.
    const float nudge = 40 / scene.body().mass() * 0.02f;
    // The impulse changes the speed by 40 / mass, and a step of 0.02 s turns that into a distance;
    // half of it is asked for, as a margin.
    EXPECT_GT(scene.player->transform().position().x, xBefore + nudge * 0.5f)
        << "pushed away from the side the other stands on";
}

INSTANTIATE_TEST_SUITE_P(
    CarsAndObstacles, CrashRule,
    ::testing::Values(ContactCase{"Car", false, 3, false},       // a light bump: no crash
                      ContactCase{"Car", false, 5, true},        // the hit points run out
                      ContactCase{"Car", true, 0.1f, true},      // after the ramp: fatal
                      ContactCase{"Obstacle", false, 3, false},  // knocked, no crash
                      ContactCase{"Obstacle", true, 0.1f, true}));

TEST(Crash, DrivingIntoAStandingCarAfterTheRampEndsTheRun) {
    CrashScene scene;
    scene.PlayPastTheRamp();
    CarController& car = scene.Car(scene.player->transform().position() + lf::Vec3(0, 0.5f, 30));
    scene.harness.Seconds(1);
    EXPECT_EQ(scene.state(), GameState::GameOver);
    EXPECT_TRUE(car.stopMoving);
    EXPECT_LT(scene.player->initialHealth, 5) << "the physics' own impulse";
    EXPECT_EQ(scene.body().constraints(), MotionLocks::None);
}

TEST(Crash, ContactsAfterItChangeNothingAndCoinsStayOnTheRoad) {
    CrashScene scene;
    scene.PlayPastTheRamp();
    lf::GameObject& coin =
        lf::Instantiate(content::Templates().coin, {4, 0.7f, 300}, lf::IdentityRotation());
    scene.player->OnTriggerEnter(*coin.GetComponent<lf::Collider>());
    EXPECT_EQ(scene.wallet->Coins(), 1);
    EXPECT_FALSE(coin.activeSelf());
    EXPECT_EQ(coin.transform().parent(), &scene.wallet->transform());

    // This costs one hit point, 5 - 1 = 4. The second contact would take two more, so a count that
    // stays at 4 shows that it was ignored.
    scene.Contact(scene.Car({-4, 1, 300}).gameObject(), {0, 0, -1});
    ASSERT_EQ(scene.state(), GameState::GameOver);
    CarController& second = scene.Car({8, 1, 320});
    scene.Contact(second.gameObject(), {0, 0, -2});
    EXPECT_EQ(scene.player->initialHealth, 4);
    EXPECT_FALSE(second.stopMoving);
    lf::GameObject& late =
        lf::Instantiate(content::Templates().coin, {4, 0.7f, 330}, lf::IdentityRotation());
    scene.player->OnTriggerEnter(*late.GetComponent<lf::Collider>());
    EXPECT_EQ(scene.wallet->Coins(), 1);
    EXPECT_TRUE(late.activeSelf());
    EXPECT_EQ(late.transform().parent(), nullptr);
}

TEST(Crash, ReachesTheDeathListenersInTheOrderThatTheySubscribed) {
    // Declared before the scene, so it outlives the scene whose death listeners write to it.
    std::vector<GameState> heard;
    const auto hear = [&heard] { heard.push_back(GameManager::Instance()->GameState()); };
    // Both go with the scene's engine, as its events do.
    CrashScene scene(0, [&hear] { PlayerController::PlayerDied().Add(hear); });
    PlayerController::PlayerDied().Add(hear);
    scene.PlayPastTheRamp();
    scene.Contact(scene.Car({0, 1, 1000}).gameObject(), {0, 0, -1});
    EXPECT_EQ(heard, (std::vector<GameState>{GameState::Playing, GameState::GameOver}))
        << "the one that came before the run controller still sees the run playing";
}

TEST(Crash, SpinsAtTheAngularLimitKeepingEachAxisSignAndZeroSpinsPositive) {
    CrashScene scene;
    scene.PlayPastTheRamp();
    // In the air, so that only the crash's torque turns the wreck: about -z, since the car is
    // straight ahead.
    scene.player->transform().SetPosition({0, 50, scene.player->transform().position().z});
    scene.harness.Frames(1);
    const lf::Vec3 ahead = scene.player->transform().position() + lf::Vec3(0, 0, 500);
    scene.Contact(scene.Car(ahead).gameObject(), {0, 0, -1});
    // The torque shows only after a physics step, which need not fall in the first frame, so up to
    // six are run until the spin appears.
    for (int frame = 0; frame < 6 && std::abs(scene.body().angularVelocity().x) < 1; ++frame) {
        scene.harness.Frames(1);
    }
    const float limit = scene.player->maxAngularVelocity;
    // The torque acts about -z, so z keeps its minus sign; x and y have no spin of their own and
    // get the positive limit.
    lf::testing::ExpectNear(scene.body().angularVelocity(), {limit, limit, -limit});
}

struct ReviveCase {
    int character;
    float modelScale;
};

void PrintTo(const ReviveCase& c, std::ostream* out) {
    *out << "character " << c.character;
}

class Revival : public ::testing::TestWithParam<ReviveCase> {};

TEST_P(Revival, PutsTheVehicleBackInTheMiddleLockedAndStillThenRampsAgain) {
    CrashScene scene(GetParam().character);
    scene.run->StartGame();
    scene.Swipe(200, 0);
    scene.harness.Seconds(2);
    scene.Contact(scene.Car({0, 1, 2000}).gameObject(), {0, 0, -5});
    ASSERT_EQ(scene.state(), GameState::GameOver);
    scene.harness.Seconds(1);
    // A wrong scale on the model child gives the revival something to restore: 1 for character 16,
    // 0.25 for character 17.
    scene.player->transform().GetChild(0)->SetLocalScale(lf::Vec3(3));
    const float z = scene.player->transform().position().z;

    scene.run->RevivePlayer();
    EXPECT_EQ(scene.state(), GameState::Playing);
    // Only x and y are reset, to the middle and to 0.5; z stays where the wreck had got to.
    lf::testing::ExpectNear(scene.player->transform().position(), {0, 0.5f, z});
    EXPECT_EQ(scene.player->transform().rotation(), lf::IdentityRotation());
    // Movement along z is left free, so the vehicle can drive on but neither drift sideways, sink
    // nor turn.
    EXPECT_EQ(scene.body().constraints(), MotionLocks::FreezePositionX |
                                              MotionLocks::FreezePositionY |
                                              MotionLocks::FreezeRotation);
    EXPECT_EQ(scene.body().angularVelocity(), lf::Vec3(0));
    EXPECT_EQ(scene.player->initialHealth, 5);
    EXPECT_EQ(scene.player->transform().GetChild(0)->localScale(), lf::Vec3(GetParam().modelScale));
    EXPECT_TRUE(scene.player->isAccelerating) << "a fresh ramp once the run plays again";
    EXPECT_LT(scene.player->currentSpeed, 31);

    scene.harness.Seconds(1);
    EXPECT_NEAR(scene.player->transform().position().x, 0, 1e-4);
    EXPECT_NEAR(scene.player->transform().position().y, 0.5f, 1e-4);
    EXPECT_GT(scene.player->transform().position().z, z + 25) << "driving on";
}

INSTANTIATE_TEST_SUITE_P(ModelScales, Revival,
                         ::testing::Values(ReviveCase{16, 1}, ReviveCase{17, 0.25f}));

}  // namespace
