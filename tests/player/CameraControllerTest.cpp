/*
 * Drives a camera rig behind a plain target and checks where it ends up in playing and crashed
 * runs. A test sets the run's state, moves the target, lets harness time pass and reads position,
 * pitch or field of view. The death event sets off a zoom down to 40 degrees and then a pitching
 * that follows the target's height in the picture; a new game puts both back. The last test covers
 * a separate component that changes the projection for culling only.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "player/BenderCamera.h"
#include "player/CameraController.h"
#include "player/PlayerController.h"
#include "run/GameManager.h"
#include "run/ScoreManager.h"
#include "support/Expect.h"
#include "support/Harness.h"

namespace {

constexpr lf::Vec3 kOffset{0, 9, -14};

// A camera rig behind a plain target, with a run controller that has no road.
struct CameraScene {
    explicit CameraScene(float fieldOfView = 60) : harness(1, 1.0 / 30.0, true) {
        harness.LoadScene("Camera", [this, fieldOfView] {
            lf::GameObject::Create("Score").AddComponent<Tarvo::ScoreManager>();
            target = &lf::GameObject::Create("Vehicle").transform();
            lf::GameObject& object = lf::GameObject::Create("Camera");
            // The pose is set before the rig component is added, and the target stands at the
            // origin, so the distance that the rig remembers equals kOffset.
            object.transform().SetPositionAndRotation(kOffset, lf::EulerRotation({18, 0, 0}));
            camera = &object.AddComponent<lf::Camera>();
            camera->SetFieldOfView(fieldOfView);
            rig = &object.AddComponent<CameraController>();
            rig->playerTransform = *target;
            run = &lf::GameObject::Create("GameManager").AddComponent<GameManager>();
        });
    }
    float x() const { return rig->transform().position().x; }
    float pitch() const { return rig->transform().localEulerAngles().x; }
    float targetViewportY() const { return camera->WorldToViewportPoint(target->position()).y; }

    lf::testing::Harness harness;
    lf::Transform* target = nullptr;
    lf::Camera* camera = nullptr;
    CameraController* rig = nullptr;
    GameManager* run = nullptr;
};

TEST(CameraRig, RemembersItsStartAndFollowsTheVehicleWhilePlaying) {
    CameraScene scene;
    CameraController& rig = *scene.rig;
    lf::testing::ExpectNear(rig.originalDistance, kOffset);
    EXPECT_EQ(rig.defaultFOV, 60);
    EXPECT_NEAR(rig.defaultEulerAngles.x, 18, 1e-3);
    scene.run->StartGame();
    scene.target->SetPosition({4, 0, 50});
    scene.harness.Seconds(1);
    lf::testing::ExpectNear(rig.transform().position(), lf::Vec3(4, 0, 50) + kOffset, 0.01f);
}

TEST(CameraRig, StandsStillAfterACrashUnlessItAlwaysFollows) {
    CameraScene scene;
    scene.run->cameraAlwaysfollowPlayer = false;
    scene.run->GameOver();
    scene.target->SetPosition({0, 0, 30});
    scene.harness.Seconds(1);
    lf::testing::ExpectNear(scene.rig->transform().position(), kOffset);
    // The run is still over, so the flag alone lets the rig catch up; four seconds bring it within
    // 0.05 of the target plus offset.
    scene.run->cameraAlwaysfollowPlayer = true;
    scene.harness.Seconds(4);
    lf::testing::ExpectNear(scene.rig->transform().position(), lf::Vec3(0, 0, 30) + kOffset, 0.05f);
}

struct ShiftCase {
    float startX;
    bool right;
    float endX;
};

void PrintTo(const ShiftCase& c, std::ostream* out) {
    *out << (c.right ? "right" : "left") << " from x = " << c.startX;
}

class CameraShift : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(CameraShift, MovesOneLaneFromItsRoundedXWithinTheOuterLanes) {
    const ShiftCase& c = GetParam();
    CameraScene scene;
    scene.rig->smoothTime = 1e4f;  // the follow barely pulls, so the shift shows alone
    scene.run->StartGame();
    scene.rig->transform().SetPosition(kOffset + lf::Vec3(c.startX, 0, 0));
    scene.rig->StartCoroutine(c.right ? scene.rig->TurnRight() : scene.rig->TurnLeft());
    scene.harness.Seconds(0.5);
    EXPECT_NEAR(scene.x(), c.endX, 1e-3);
}

// Lanes lie 4 apart, from -8 to 8, and a shift adds or takes 4 from the rounded start: 2.5 rounds
// to 2 and ends at 6, where rounding up would give 7. From 7.6 the rounded lane is already 8, the
// outermost, so the camera stays at 7.6 and is not even pulled to 8.
INSTANTIATE_TEST_SUITE_P(Lanes, CameraShift,
                         ::testing::Values(ShiftCase{0, true, 4}, ShiftCase{0, false, -4},
                                           ShiftCase{2.5f, true, 6},  // halves go to even
                                           ShiftCase{8, true, 8}, ShiftCase{-8, false, -8},
                                           ShiftCase{7.6f, true, 7.6f}));

TEST(CameraRig, AShiftStopsWhereItIsWhenPlayEnds) {
    CameraScene scene;
    // With the follow off once the run is over, an exact comparison is possible below. Two frames
    // leave the shift somewhere between 0 and 4.
    scene.run->cameraAlwaysfollowPlayer = false;
    scene.run->StartGame();
    scene.rig->StartCoroutine(scene.rig->TurnRight());
    scene.harness.Frames(2);
    scene.run->GameOver();
    const float stopped = scene.x();
    scene.harness.Seconds(0.5);
    EXPECT_EQ(scene.x(), stopped);
    EXPECT_GT(stopped, 0);
    EXPECT_LT(stopped, 4);
}

TEST(CameraRig, TheCrashZoomTakesTenFramesFromSixtyDegrees) {
    CameraScene scene;
    scene.run->GameOver();
    PlayerController::PlayerDied().Raise();
    EXPECT_EQ(scene.camera->fieldOfView(), 60) << "the zoom waits a frame before each step";
    // The zoom takes two degrees a frame: nine frames give 60 - 18 = 42, and the tenth reaches 40,
    // where it stays.
    scene.harness.Frames(9);
    EXPECT_EQ(scene.camera->fieldOfView(), 42);
    scene.harness.Frames(1);
    EXPECT_EQ(scene.camera->fieldOfView(), 40);
    scene.harness.Frames(5);
    EXPECT_EQ(scene.camera->fieldOfView(), 40);
}

TEST(CameraRig, TheFramingPitchesTowardTheVehiclesStartHeightInThePicture) {
    CameraScene scene(40);  // at the zoom's end already: the framing starts at once
    scene.run->cameraAlwaysfollowPlayer = false;
    scene.run->GameOver();
    scene.rig->OnPlayerDie();
    scene.target->SetPosition({0, -3, 0});  // lower in the picture
    const float before = scene.pitch();
    const float vy = scene.targetViewportY();
    ASSERT_LT(vy, scene.rig->defaultPlayerInViewport.y);
    scene.harness.Frames(1);
    EXPECT_EQ(scene.camera->fieldOfView(), 40);
    // The pitch grows by 0.8 degrees for each full picture height that the target is too low. It
    // drops here from about 0.14 to about -0.07, so the first frame adds about 0.21 * 0.8 = 0.17
    // degrees.
    EXPECT_NEAR(scene.pitch(), before + (scene.rig->defaultPlayerInViewport.y - vy) * 0.8f, 1e-3);
    const float gap = scene.rig->defaultPlayerInViewport.y - scene.targetViewportY();
    scene.harness.Frames(60);
    EXPECT_LT(scene.rig->defaultPlayerInViewport.y - scene.targetViewportY(), gap * 0.9f)
        << "pitching down brings the wreck back toward where the vehicle sat";
}

TEST(CameraRig, PlayAgainRestoresTheFieldOfViewAndAnglesExactly) {
    CameraScene scene;
    const lf::Vec3 angles = scene.rig->transform().localEulerAngles();
    scene.run->GameOver();
    PlayerController::PlayerDied().Raise();
    scene.target->SetPosition({0, -5, 10});
    scene.harness.Frames(40);
    // Forty frames cover the ten of the zoom and some framing. Unless the pitch has really moved,
    // the checks below would prove nothing; no frame runs after StartGame, so it must restore at
    // once.
    ASSERT_GT(std::abs(scene.pitch() - angles.x), 1);
    scene.run->StartGame();
    EXPECT_EQ(scene.camera->fieldOfView(), 60);
    lf::testing::ExpectNear(scene.rig->transform().localEulerAngles(), angles);
}

TEST(BenderCamera, DecidesVisibilityWithATallerViewOfTheSameWidth) {
    CameraScene scene;
    BenderCamera& bender = scene.camera->gameObject().AddComponent<BenderCamera>();
    scene.harness.Frames(1);
    const lf::Mat4 normal = scene.camera->projectionMatrix();
    // The two callbacks are called by hand as a pair: this one widens the projection, OnPreRender
    // must bring back the identical matrix. Element [1][1] is 1 / tan of half the vertical angle,
    // so going from 60 to 78 degrees lowers it from about 1.73 to 1.23.
    bender.OnPreCull();
    const lf::Mat4 culling = scene.camera->projectionMatrix();
    EXPECT_NEAR(culling[1][1], 1 / std::tan(39 * lf::kDeg2Rad), 1e-5) << "78 degrees tall";
    EXPECT_NEAR(culling[0][0], normal[0][0], 1e-5) << "as wide as before";
    bender.OnPreRender();
    EXPECT_EQ(scene.camera->projectionMatrix(), normal);

    bender.extraCullHeight = 0;
    bender.OnPreCull();
    // With no extra height the culling projection must match the normal one in every element,
    // within rounding.
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            EXPECT_NEAR(scene.camera->projectionMatrix()[column][row], normal[column][row], 1e-5);
        }
    }
}

}  // namespace
