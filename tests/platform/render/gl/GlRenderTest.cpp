/*
 * Draws the render check scene through a real GL context and checks what comes out. The tests load
 * the scene by name, find its objects by name, turn world, viewport or interface positions into
 * screen pixels and judge the colours there. Others send a camera into a render texture and check
 * the picture read back, with and without waiting, and that the screen is unaffected afterwards.
 * The last one tears the windowed engine down and measures the same scene again in a headless run.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/RenderCheckScene.h"
#include "platform/core/Scenes.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/RectTransform.h"
#include "render/gl/GlFixture.h"
#include "support/Harness.h"

namespace lf {
namespace {

using testing::GlFixture;

// Looks depth first, testing an object before its children, and gives null when nothing below
// matches. With duplicate names the first one met wins.
GameObject* Search(Transform& transform, const std::string& name) {
    if (transform.gameObject().name() == name) return &transform.gameObject();
    for (Transform* child : transform.children()) {
        if (GameObject* found = Search(*child, name)) return found;
    }
    return nullptr;
}

// Throws instead of returning null, so the tests can use the result directly; a renamed object
// ends the test with its name in the message.
GameObject& Named(const std::string& name) {
    for (Transform* root : World::Current().RootTransforms()) {
        if (GameObject* found = Search(*root, name)) return *found;
    }
    throw std::runtime_error("no object named " + name);
}

// Drops the fraction of x and y and ignores z, so results of WorldToScreenPoint can be passed
// straight in.
Color PixelAt(const Texture& shot, Vec3 screen) {
    return shot.GetPixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
}

std::string Describe(Color c) {
    return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ", " + std::to_string(c.z) +
           ")";
}

// The scene has to be registered before it can be loaded by name. Frames are run here so that
// callers can look up objects and take a screenshot straight away.
void LoadRenderCheck(HeadlessDriver& driver) {
    app::RegisterRenderCheckScene();
    Scenes::LoadScene(app::kRenderCheckScene);
    driver.RunFrames(2);
}

TEST_F(GlFixture, TheCheckSceneShowsItsSolidsInsetFogBarAndText) {
    ASSERT_TRUE(window);
    LoadRenderCheck(*driver);
    const Texture shot = Screenshot();
    ASSERT_EQ(shot.width(), window->width());
    Camera& main = *Camera::main();

    // The sample points are given in the world and projected by the scene's own camera, so they do
    // not depend on the window's size. Colours are checked by loose bounds because light and fog
    // shift them.
    const Color red = PixelAt(shot, main.WorldToScreenPoint({-4, 1.5f, 6}));
    EXPECT_TRUE(red.x > 0.5f && red.y < 0.3f && red.z < 0.3f) << Describe(red);
    const Color green = PixelAt(shot, main.WorldToScreenPoint({0, 1.6f, 12}));
    EXPECT_TRUE(green.y > 0.4f && green.x < 0.3f && green.z < 0.3f) << Describe(green);
    const Color blue = PixelAt(shot, main.WorldToScreenPoint({4, 1.5f, 6}));
    EXPECT_TRUE(blue.z > 0.5f && blue.x < 0.3f && blue.y < 0.4f) << Describe(blue);
    // The far yellow tower is almost lost in the bluish fog.
    const Color tower = PixelAt(shot, main.WorldToScreenPoint({0, 12, 230}));
    // Yellow has little blue of its own, so a strong blue channel at z = 230 can only come from
    // the fog.
    EXPECT_GT(tower.z, 0.6f) << Describe(tower);

    Camera& inset = *Named("Inset Camera").GetComponent<Camera>();
    // Projected by the inset's camera, not the main one, so the point lands inside the inset's
    // part of the screen.
    const Color magenta = PixelAt(shot, inset.WorldToScreenPoint({100, 0, 0}));
    EXPECT_TRUE(magenta.x > 0.6f && magenta.z > 0.6f && magenta.y < 0.3f) << Describe(magenta);
    const Color insetBackground = PixelAt(shot, inset.ViewportToScreenPoint({0.05f, 0.05f, 0}));
    EXPECT_LT(insetBackground.x + insetBackground.y + insetBackground.z, 0.5f)
        << "the inset clears to its own dark background";

    const Rect bar = Named("Bar").GetComponent<RectTransform>()->screenRect();
    // Samples a quarter and three quarters along the bar, well clear of the fill's edge in the
    // middle. A bar from x = 100 that is 200 wide is read at 150 and 250, with the edge at 200.
    const Color filled = PixelAt(shot, {bar.min.x + bar.size.x * 0.25f, bar.center().y, 0});
    const Color empty = PixelAt(shot, {bar.min.x + bar.size.x * 0.75f, bar.center().y, 0});
    EXPECT_TRUE(filled.x > 0.9f && filled.y > 0.4f && filled.z < 0.1f) << Describe(filled);
    EXPECT_LT(empty.x, 0.5f) << "the bar is filled only halfway: " << Describe(empty);

    const Rect title = Named("Title").GetComponent<RectTransform>()->screenRect();
    int white = 0;
    for (int y = static_cast<int>(title.min.y); y < static_cast<int>(title.max().y); ++y) {
        for (int x = static_cast<int>(title.min.x); x < static_cast<int>(title.max().x); ++x) {
            const Color c = shot.GetPixel(x, y);
            if (c.x > 0.9f && c.y > 0.9f && c.z > 0.9f) ++white;
        }
    }
    EXPECT_GT(white, 300) << "the title's letters are drawn";
    EXPECT_GT(platform->renderer().drawCalls(), 5);
}

TEST_F(GlFixture, ACameraRendersIntoATextureThatReadsBack) {
    ASSERT_TRUE(window);
    LoadRenderCheck(*driver);
    Camera& inset = *Named("Inset Camera").GetComponent<Camera>();
    RenderTexture* target = RenderTexture::GetTemporary(64, 48);
    inset.SetTargetTexture(target);
    // The full rect makes the camera cover the whole target, so the centre pixel read below, (32,
    // 24) of 64 by 48, is the centre of its view.
    inset.SetRect({0, 0, 1, 1});
    inset.Render();
    Texture picture(1, 1);
    platform->renderer().ReadPixels(*target, picture);
    // The camera must let go of the target before it is released, or it would go on pointing at a
    // texture that has been handed back.
    inset.SetTargetTexture(nullptr);
    RenderTexture::ReleaseTemporary(target);
    ASSERT_EQ(picture.width(), 64);
    ASSERT_EQ(picture.height(), 48);
    const Color centre = picture.GetPixel(32, 24);
    EXPECT_TRUE(centre.x > 0.6f && centre.z > 0.6f && centre.y < 0.3f) << Describe(centre);
}

// The death picture is read without waiting for the GPU; it must be the picture a waiting
// read gives, in either format, and stay so after the screen has drawn again.
TEST_F(GlFixture, AReadThatDoesNotWaitGivesTheSamePixelsAsOneThatDoes) {
    ASSERT_TRUE(window);
    LoadRenderCheck(*driver);
    Camera& main = *Camera::main();
    RenderTexture* target = RenderTexture::GetTemporary(window->width(), window->height(), 24);
    main.SetTargetTexture(target);
    main.Render();
    // From here the frames draw to the screen again and the target keeps this one picture. That is
    // what lets reads made many frames apart be compared.
    main.SetTargetTexture(nullptr);
    Renderer& renderer = platform->renderer();
    // This read is left pending while the loop below starts and finishes others, and is collected
    // only at the end, so it also shows that overlapping reads do not mix up their pixels.
    std::unique_ptr<PixelRead> read = renderer.StartReadPixels(*target);
    for (const TextureFormat format : {TextureFormat::RGB24, TextureFormat::RGBA32}) {
        SCOPED_TRACE(format == TextureFormat::RGB24 ? "RGB24" : "RGBA32");
        Texture waited(1, 1, format);
        renderer.ReadPixels(*target, waited);
        // No format is given when a read starts; it comes from the texture handed to TryFinish,
        // which is why one started read can serve either format.
        std::unique_ptr<PixelRead> later = renderer.StartReadPixels(*target);
        driver->RunFrames(1);
        Texture arrived(1, 1, format);
        // Each failed try runs another frame to give the GPU time. The cap of 100 keeps a read
        // that never completes from hanging the test.
        for (int frames = 0; !later->TryFinish(arrived) && frames < 100; ++frames) {
            driver->RunFrames(1);
        }
        ASSERT_EQ(arrived.width(), target->width());
        ASSERT_EQ(arrived.height(), target->height());
        EXPECT_EQ(arrived.pixels(), waited.pixels());
    }
    Texture first(1, 1, TextureFormat::RGB24);
    for (int frames = 0; !read->TryFinish(first) && frames < 100; ++frames) driver->RunFrames(1);
    Texture waited(1, 1, TextureFormat::RGB24);
    renderer.ReadPixels(*target, waited);
    EXPECT_EQ(first.pixels(), waited.pixels());
    RenderTexture::ReleaseTemporary(target);
}

// The death picture's target is drawn once at start-up to warm it; the screen must not show it.
TEST_F(GlFixture, DrawingACameraIntoATextureLeavesTheNextScreenPictureAsItWas) {
    ASSERT_TRUE(window);
    LoadRenderCheck(*driver);
    const Texture before = Screenshot();
    Camera& main = *Camera::main();
    RenderTexture* target = RenderTexture::GetTemporary(window->width(), window->height(), 24);
    main.SetTargetTexture(target);
    main.Render();
    main.SetTargetTexture(nullptr);
    RenderTexture::ReleaseTemporary(target);
    driver->RunFrames(1);
    // Exact equality works because nothing in the scene moves between the two pictures, though one
    // more frame has run.
    EXPECT_EQ(Screenshot().pixels(), before.pixels());
}

// Both lists follow the order of the names in Measure, so index i stands for the same object in
// either list and in either run.
struct Measures {
    std::vector<Vec3> boundsCentres;
    std::vector<Vec3> viewportPoints;
};

Measures Measure() {
    Measures measures;
    Camera& main = *Camera::main();
    for (const char* name : {"Red box", "Green ball", "Blue drum", "Far tower", "Ground"}) {
        GameObject& object = Named(name);
        measures.boundsCentres.push_back(object.GetComponent<MeshRenderer>()->bounds().center);
        measures.viewportPoints.push_back(main.WorldToViewportPoint(object.transform().position()));
    }
    return measures;
}

TEST_F(GlFixture, HeadlessRunsReadTheSameBoundsAndViewportPoints) {
    ASSERT_TRUE(window);
    LoadRenderCheck(*driver);
    const Measures windowed = Measure();
    // The windowed engine goes first, driver before platform before engine, so that the headless
    // one starts alone. The measures were copied out as plain values, and the fixture's destructor
    // later resets pointers that are already null.
    driver.reset();
    platform.reset();
    engine.reset();

    testing::Harness headless(1, HeadlessDriver::kDefaultFrameTime, true);
    app::RegisterRenderCheckScene();
    Scenes::LoadScene(app::kRenderCheckScene);
    // Two frames, as LoadRenderCheck runs, since the values are compared exactly and both runs
    // must have advanced equally.
    headless.Frames(2);
    const Measures alone = Measure();
    for (std::size_t i = 0; i < windowed.boundsCentres.size(); ++i) {
        EXPECT_EQ(windowed.boundsCentres[i], alone.boundsCentres[i]);
        EXPECT_EQ(windowed.viewportPoints[i], alone.viewportPoints[i]);
    }
}

}  // namespace
}  // namespace lf
