/*
 * Checks how a camera converts points between world, viewport and screen space, which camera
 * counts as main, and which projection is drawn between two frames. Each test sets up a Harness
 * before it creates an object, adds its cameras as components of new game objects, and compares
 * the results with values worked out by hand.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "support/Expect.h"
#include "support/Harness.h"

namespace lf {
namespace {

using testing::Harness;

using testing::ExpectNear;

// Viewport x and y run from 0 at the left and bottom edges to 1 at the right and top; z is the
// distance along the view direction in world units.
struct ViewCase {
    Vec3 world;
    Vec3 viewport;
};

class PerspectiveViewport : public ::testing::TestWithParam<ViewCase> {};

// A camera at (0, 1, -10) yawed 90 degrees looks along +x; its picture is 540 x 960 pixels
// with 90 degrees vertically, so at distance d it spans ±d up and ±0.5625 d across.
TEST_P(PerspectiveViewport, MapsKnownPointsBothWays) {
    Harness harness;
    GameObject& object = GameObject::Create("camera");
    object.transform().SetPosition({0, 1, -10});
    object.transform().SetEulerAngles({0, 90, 0});
    Camera& camera = object.AddComponent<Camera>();
    camera.SetFieldOfView(90);

    const ViewCase& c = GetParam();
    ExpectNear(camera.WorldToViewportPoint(c.world), c.viewport);
    ExpectNear(camera.ViewportToWorldPoint(c.viewport), c.world, 1e-3f);
    // Screen points are viewport points scaled to pixels with z left alone: {0.25, 0.75, 4}
    // becomes {135, 720, 4}.
    const Vec3 screen{c.viewport.x * 540, c.viewport.y * 960, c.viewport.z};
    ExpectNear(camera.WorldToScreenPoint(c.world), screen, 1e-2f);
    ExpectNear(camera.ScreenToWorldPoint(screen), c.world, 1e-3f);
}

// In the last case the point is 4 ahead, where the view is 8 high and 4.5 wide. It lies 2 above
// the axis, so y is 0.5 + 2/8 = 0.75, and 1.125 to the left, so x is 0.5 - 1.125/4.5 = 0.25.
INSTANTIATE_TEST_SUITE_P(Cases, PerspectiveViewport,
                         ::testing::Values(ViewCase{{10, 1, -10}, {0.5f, 0.5f, 10}},
                                           ViewCase{{10, 11, -10}, {0.5f, 1.0f, 10}},
                                           ViewCase{{20, -19, -10}, {0.5f, 0.0f, 20}},
                                           // +x of the turned camera is world -z
                                           ViewCase{{10, 1, -15.625f}, {1.0f, 0.5f, 10}},
                                           ViewCase{{4, 3, -8.875f}, {0.25f, 0.75f, 4}}));

TEST(Cameras, OrthographicRaysAndProjectionOverrides) {
    Harness harness;
    Camera& camera = GameObject::Create("camera").AddComponent<Camera>();
    camera.SetOrthographic(true);
    // The size is half the view's height, so the top edge is at y = 5 and the left edge at x = -5
    // * 0.5625 = -2.8125, whatever the depth.
    camera.SetOrthographicSize(5);
    ExpectNear(camera.WorldToViewportPoint({0, 5, 3}), {0.5f, 1.0f, 3});
    ExpectNear(camera.WorldToViewportPoint({-2.8125f, -5, 7}), {0.0f, 0.0f, 7});
    const Ray ray = camera.ViewportPointToRay({0.5f, 1.0f, 0});
    ExpectNear(ray.origin, {0, 5, 0.3f});
    ExpectNear(ray.direction, {0, 0, 1});

    const Mat4 normal = camera.projectionMatrix();
    EXPECT_EQ(camera.cullingMatrix(), normal);
    // The override wins although the camera is still orthographic: with 90 degrees, a point 5 up
    // at depth 5 touches the top edge.
    camera.SetProjectionMatrix(PerspectiveMatrix(90, 1, 0.3f, 100));
    ExpectNear(camera.WorldToViewportPoint({0, 5, 5}), {0.5f, 1.0f, 5});
    camera.SetCullingMatrix(Mat4(2.0f));
    EXPECT_EQ(camera.cullingMatrix(), Mat4(2.0f));
    camera.ResetProjectionMatrix();
    camera.ResetCullingMatrix();
    EXPECT_EQ(camera.projectionMatrix(), normal);
    EXPECT_EQ(camera.cullingMatrix(), normal);
}

TEST(Cameras, MainIsTheFirstEnabledTaggedOneAndAllAreOrderedByDepth) {
    Harness harness;
    auto make = [](const char* name, float depth, bool tagged) -> Camera& {
        GameObject& object = GameObject::Create(name);
        if (tagged) object.SetTag("MainCamera");
        Camera& camera = object.AddComponent<Camera>();
        camera.SetDepth(depth);
        return camera;
    };
    Camera& ui = make("ui", 2, false);
    Camera& first = make("first", 0, true);
    Camera& second = make("second", -1, true);

    // Depth plays no part in choosing the main camera: "second" has the lower depth, yet "first"
    // is picked. The list does sort by it, lowest first.
    EXPECT_EQ(Camera::main(), &first);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&second, &first, &ui}));
    first.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &second);
    second.SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&ui}));

    int drawn = 0;
    ui.Render();
    // The callback is static and captures a local by reference, so it must be cleared before the
    // test returns. The Render call above comes before it is set and is not counted.
    Camera::SetRenderer([&drawn](Camera&) { ++drawn; });
    ui.Render();
    Camera::SetRenderer(nullptr);
    EXPECT_EQ(drawn, 1);
}

// A zoom in the latest frame is drawn part of the way between frames; the game still reads
// the latest field of view, and a camera cut shows the new one at once.
TEST(Cameras, AZoomIsBlendedBetweenFramesUnlessTheCameraWasPlaced) {
    Harness harness;
    Camera& camera = GameObject::Create("camera").AddComponent<Camera>();
    camera.SetFieldOfView(60);
    harness.Frames(1);
    camera.SetFieldOfView(40);
    const float aspect = camera.aspect();
    // The angle is blended, not the matrix: halfway from 60 to 40 is 50.
    EXPECT_EQ(camera.DrawnProjectionMatrix(0.5f),
              PerspectiveMatrix(50, aspect, camera.nearClipPlane(), camera.farClipPlane()));
    EXPECT_EQ(camera.DrawnProjectionMatrix(1), camera.projectionMatrix());
    EXPECT_EQ(camera.projectionMatrix(),
              PerspectiveMatrix(40, aspect, camera.nearClipPlane(), camera.farClipPlane()));
    camera.transform().MarkPlaced();
    EXPECT_EQ(camera.DrawnProjectionMatrix(0.5f), camera.projectionMatrix());
    // After another frame without a change, both ends of the blend are 40, so the result stays the
    // same.
    harness.Frames(1);
    EXPECT_EQ(camera.DrawnProjectionMatrix(0.5f), camera.projectionMatrix());
}

}  // namespace
}  // namespace lf
