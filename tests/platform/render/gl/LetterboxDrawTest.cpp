/*
 * Draws a scene into an area smaller than the window and checks that coordinates from the camera
 * and from the canvas both name the right pixels of the screenshot. World points go through the
 * main camera, the UI bar through its screen rectangle, and both results index the same image
 * directly. The area has to be set before the scene loads and its frames run.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/RenderCheckScene.h"
#include "platform/core/Scenes.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"
#include "render/gl/GlFixture.h"

namespace lf {
namespace {

using testing::GlFixture;

// Depth first, a parent before its children, so the first match in that order wins; null when the
// subtree has none.
Transform* Search(Transform& transform, const std::string& name) {
    if (transform.gameObject().name() == name) return &transform;
    for (Transform* child : transform.children()) {
        if (Transform* found = Search(*child, name)) return found;
    }
    return nullptr;
}

// Throws for a missing name, which fails the test with that name. The object found must carry a
// RectTransform.
Rect ScreenRectOf(const std::string& name) {
    for (Transform* root : World::Current().RootTransforms()) {
        if (Transform* found = Search(*root, name)) {
            return found->gameObject().GetComponent<RectTransform>()->screenRect();
        }
    }
    throw std::runtime_error("no object named " + name);
}

Color PixelAt(const Texture& shot, Vec3 point) {
    return shot.GetPixel(static_cast<int>(point.x), static_cast<int>(point.y));
}

// Bars on all four sides of a smaller picture of the same shape: every part of the drawing
// must land where the picture's own coordinates say, read back from the same place.
TEST_F(GlFixture, ALetterboxedPictureDrawsItsCamerasAndCanvasesInItsOwnPlace) {
    ASSERT_TRUE(window);
    // A margin of one tenth on each side: a 540 x 960 window gives an area at 54, 96 of 432 x 768.
    const PixelRect area{window->width() / 10, window->height() / 10, window->width() * 8 / 10,
                         window->height() * 8 / 10};
    Screen::SetArea(area);
    app::RegisterRenderCheckScene();
    Scenes::LoadScene(app::kRenderCheckScene);
    driver->RunFrames(2);
    const Texture shot = Screenshot();
    ASSERT_EQ(shot.width(), area.width);
    ASSERT_EQ(shot.height(), area.height);

    Camera& main = *Camera::main();
    const Color red = PixelAt(shot, main.WorldToScreenPoint({-4, 1.5f, 6}));
    EXPECT_TRUE(red.x > 0.5f && red.y < 0.3f && red.z < 0.3f);
    const Color blue = PixelAt(shot, main.WorldToScreenPoint({4, 1.5f, 6}));
    EXPECT_TRUE(blue.z > 0.5f && blue.x < 0.3f && blue.y < 0.4f);
    const Rect bar = ScreenRectOf("Bar");
    const Color filled = PixelAt(shot, {bar.min.x + bar.size.x * 0.25f, bar.center().y, 0});
    EXPECT_TRUE(filled.x > 0.9f && filled.y > 0.4f && filled.z < 0.1f) << "the canvas too";
}

}  // namespace
}  // namespace lf
