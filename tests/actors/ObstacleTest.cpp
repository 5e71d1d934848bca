/*
 * Checks that obstacles hold still until hit, that monsters turn towards the vehicle, and that a
 * trigger volume throws a wreck. Most tests run in a DrivingScene and build obstacles in code,
 * while the last one uses the wall from the content. A frame is stepped after building, before the
 * tests read the body or vehicle an obstacle has found. The volume depends on the state of the
 * run, so its tests call GameOver or StartGame before anything enters it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "actors/ObstacleController.h"
#include "actors/ObstacleNE.h"
#include "content/Templates.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Scenes.h"
#include "platform/core/Template.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "player/DrivingScene.h"
#include "support/Expect.h"

namespace {

using drivingtest::DrivingScene;

ObstacleController& AddObstacle(lf::Vec3 at, bool withBody, bool isMonster) {
    lf::GameObject& object = lf::GameObject::Create("Obstacle");
    object.SetTag("Obstacle");
    object.transform().SetPosition(at);
    // The body is added before the controller, so it is already there whenever the controller
    // looks for it.
    if (withBody) object.AddComponent<lf::Rigidbody>();
    object.AddComponent<lf::BoxCollider>();
    ObstacleController& obstacle = object.AddComponent<ObstacleController>();
    // Set after the component exists but before any frame runs; callers must not step the harness
    // in between.
    obstacle.isMonster = isMonster;
    return obstacle;
}

TEST(Obstacle, IsHeldStillUntilHitThenKnockedLoose) {
    DrivingScene scene;
    ObstacleController& obstacle = AddObstacle({0, 0.5f, 60}, true, false);
    scene.harness.Frames(1);
    // Stops the test here if no body was found, since the next lines dereference it.
    ASSERT_TRUE(obstacle.rb);
    EXPECT_TRUE(obstacle.rb->isKinematic());
    scene.harness.Seconds(0.5);
    lf::testing::ExpectNear(obstacle.transform().position(), {0, 0.5f, 60});

    obstacle.OnHitByPlayer({0, 0, 1});
    EXPECT_FALSE(obstacle.rb->isKinematic());
    EXPECT_EQ(obstacle.rb->constraints(), lf::MotionLocks::None);
    scene.harness.Frames(1);
    // 300 / 1 gives 300 units a second; the bound of 200 leaves room for what the frame takes
    // away.
    EXPECT_GT(obstacle.rb->velocity().z, 200) << "an impulse of 300 on a body of mass 1";
}

TEST(Obstacle, WithoutABodyWarnsOnceAndShrugsOffHits) {
    DrivingScene scene;
    ObstacleController& obstacle = AddObstacle({0, 0.5f, 60}, false, false);
    scene.harness.Frames(1);
    obstacle.OnHitByPlayer({0, 0, 1});
    scene.harness.Frames(3);
    // The start, a hit and three more frames together may log the warning only once, and the hit
    // must not touch the absent body.
    EXPECT_EQ(scene.harness.log().Count("ObstacleController requires a Rigidbody component."), 1u);
}

struct MonsterCase {
    const char* where;
    lf::Vec3 at;
    bool turns;
};

class Monster : public ::testing::TestWithParam<MonsterCase> {};

TEST_P(Monster, TurnsToFaceTheVehicleOnlyWhenItIsOffToTheSide) {
    const MonsterCase& c = GetParam();
    lf::testing::Harness harness(1, 1.0 / 30.0, true);
    lf::Transform& vehicle = lf::GameObject::Create("Vehicle").transform();
    ObstacleController& monster = AddObstacle(c.at, true, true);
    // Handed over directly, as this harness has no run controller to find the vehicle through. The
    // vehicle stays at the origin.
    monster.player = vehicle;
    harness.Seconds(3);
    const lf::Vec3 facing = monster.transform().forward();
    // In these places the vehicle has no horizontal offset from the monster, so there is no
    // heading to turn to and the starting direction must stay.
    if (!c.turns) {
        lf::testing::ExpectNear(facing, lf::kForward);
        return;
    }
    // The vehicle is at the origin, so the way to it is the negated position with the height
    // dropped: {8, 3, 40} gives (-8, 0, -40).
    EXPECT_LT(lf::Angle(facing, lf::Vec3(-c.at.x, 0, -c.at.z)), 1);
    EXPECT_NEAR(facing.y, 0, 1e-4) << "it turns about the vertical only";
}

INSTANTIATE_TEST_SUITE_P(Places, Monster,
                         ::testing::Values(MonsterCase{"ahead and to the right", {8, 3, 40}, true},
                                           MonsterCase{
                                               "behind and to the left", {-6, 0, -10}, true},
                                           MonsterCase{"on the vehicle's spot", {0, 0, 0}, false},
                                           MonsterCase{"straight above", {0, 12, 0}, false},
                                           MonsterCase{"straight below", {0, -2, 0}, false}),
                         [](const ::testing::TestParamInfo<MonsterCase>& info) {
                             // Test names may hold only letters, digits and underscores, so blanks
                             // and apostrophes go: "on the vehicle's spot" becomes
                             // "onthevehiclesspot".
                             std::string name = info.param.where;
                             std::erase(name, ' ');
                             std::erase(name, '\'');
                             return name;
                         });

TEST(Monster, FindsTheVehicleThroughTheRunController) {
    DrivingScene scene;
    ObstacleController& monster = AddObstacle({8, 0.5f, 40}, true, true);
    ObstacleController& plain = AddObstacle({-8, 0.5f, 40}, true, false);
    scene.harness.Frames(1);
    EXPECT_EQ(monster.player.get(), &scene.player->transform());
    // An obstacle that is no monster never takes a reference to the vehicle.
    EXPECT_FALSE(plain.player);
}

// Pooled obstacles wait under the coin wallet, which outlives the scene.
TEST(Monster, KeptAcrossARestartFacesTheNewVehicle) {
    DrivingScene scene;
    ObstacleController& monster = AddObstacle({8, 0.5f, 40}, true, true);
    lf::KeepAcrossScenes(monster.gameObject());
    // Lets the monster find the first vehicle, so that after the reload it holds a reference that
    // has to be replaced.
    scene.harness.Frames(1);
    lf::Scenes::LoadScene("Driving");
    scene.harness.Frames(1);
    // Wipes out any turn made so far; the final direction can then come only from following the
    // new vehicle.
    monster.transform().SetRotation(lf::IdentityRotation());
    scene.harness.Seconds(3);
    EXPECT_EQ(monster.player.get(), &scene.player->transform());
    EXPECT_LT(lf::Angle(monster.transform().forward(), lf::Vec3(-8, 0, -40)), 1);
}

struct ThrowScene : DrivingScene {
    ThrowScene() {
        lf::GameObject& object = lf::GameObject::Create("Volume");
        object.AddComponent<lf::BoxCollider>().SetTrigger(true);
        volume = &object.AddComponent<ObstacleNE>();
        harness.Frames(1);
    }
    // Calls the trigger handler directly, so no real overlap is needed. The velocity is zeroed
    // first, which keeps an earlier throw out of the result, and one frame lets the impulse take
    // effect. The collider must have an attached body, its own or a parent's.
    lf::Vec3 VelocityAfterEntering(lf::Collider& entering) {
        lf::Rigidbody& body = *entering.attachedRigidbody();
        body.SetVelocity(lf::Vec3(0));
        volume->OnTriggerEnter(entering);
        harness.Frames(1);
        return body.velocity();
    }
    ObstacleNE* volume = nullptr;
};

TEST(ObstacleNE, ThrowsTheWreckUpAndBackOnlyOutsidePlaying) {
    ThrowScene scene;
    lf::Collider& vehicle = *scene.player->GetComponent<lf::BoxCollider>();
    scene.run->GameOver();
    const float mass = scene.player->rigid->mass();
    const lf::Vec3 thrown = scene.VelocityAfterEntering(vehicle);
    // 500 split equally between up and back is 500 / 1.41421 = 353.55 each way, divided by the
    // mass to give a speed.
    EXPECT_NEAR(thrown.y, 353.55 / mass, 2) << "an impulse of 500 up and back";
    EXPECT_NEAR(thrown.z, -353.55 / mass, 2);

    scene.run->StartGame();
    scene.harness.Seconds(0.2);
    EXPECT_LT(scene.VelocityAfterEntering(vehicle).y, 1) << "during play the volume does nothing";
}

TEST(ObstacleNE, PushesNothingWithoutABodyOnTheEnteringObject) {
    ThrowScene scene;
    lf::GameObject& bumper = lf::GameObject::Create("Bumper", scene.player->transform());
    // Carries the player's tag, so a matching tag without a body on the object itself must not be
    // enough for a push.
    bumper.SetTag("Player");
    lf::Collider& collider = bumper.AddComponent<lf::SphereCollider>();
    scene.harness.Frames(1);
    // The child collider belongs to the vehicle's body, so the velocity measured below is that of
    // the body a wrong push would move.
    ASSERT_EQ(collider.attachedRigidbody(), scene.player->rigid.get());
    scene.run->GameOver();
    EXPECT_LT(scene.VelocityAfterEntering(collider).y, 1);
}

const lf::Template& ConcreteWall() {
    for (const lf::Template& kind : content::Templates().obstacles) {
        if (kind.name() == "ConcreteWall") return kind;
    }
    // A reference cannot stand for "not found", so a missing wall ends the test with an error.
    throw std::logic_error("the scene has no concrete wall");
}

TEST(ObstacleNE, TheWallsVolumeThrowsUpAWreckThatSlidesIntoIt) {
    struct Case {
        float strength;
        bool thrown;
    };
    // -1 keeps the strength that comes with the content; 0 switches the throw off. The second case
    // shows that the collision with the wall does not lift the wreck by itself.
    for (const Case c : {Case{-1, true}, Case{0, false}}) {
        DrivingScene scene;
        lf::GameObject& wall =
            lf::Instantiate(ConcreteWall(), {0, 0.5f, 8}, lf::IdentityRotation());
        ObstacleNE& volume = *wall.GetComponentInChildren<ObstacleNE>();
        if (c.strength >= 0) volume.forceStrength = c.strength;
        scene.harness.Frames(2);
        // Ends the run before the wreck moves, since the volume ignores what enters it during
        // play.
        scene.run->GameOver();
        lf::Rigidbody& wreck = *scene.player->rigid;
        const float restingY = wreck.position().y;
        wreck.SetVelocity({0, 0, 20});
        float highest = restingY;
        for (int frame = 0; frame < 30; ++frame) {
            scene.harness.Frames(1);
            // Keeps the peak, because a thrown wreck may be back down by the last frame.
            highest = std::max(highest, wreck.position().y);
        }
        if (c.thrown) {
            EXPECT_GT(highest - restingY, 1) << "thrown up";
        } else {
            EXPECT_LT(highest - restingY, 0.3f) << "the wall alone throws nothing";
        }
    }
}

}  // namespace
