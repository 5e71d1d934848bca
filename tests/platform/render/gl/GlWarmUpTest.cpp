/*
 * Checks that warming up the GL backend's shaders at the start leaves no trace in what is drawn.
 * The same scene is built twice, each time with a fresh engine and renderer, once without the
 * warm-up and once with it. After an equal number of frames the screen and a render texture are
 * read back and compared pixel by pixel. The scene mixes many kinds of material, particles,
 * interface and overlay, so state left behind by the warm-up has many places to show.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Log.h"
#include "platform/core/MeshHolder.h"
#include "platform/core/Overlay.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/window/Window.h"
#include "render/gl/GlFixture.h"

namespace lf {
namespace {

using WarmUp = GlRenderBackend::ShaderWarmUp;

// Adds its one shape from Layout although IsOpen says false. The shape keeps 10 pixels free on
// either side: on a screen 540 wide it runs from 10 to 530.
class Banner final : public Overlay {
  public:
    bool IsOpen() const override { return false; }
    void Layout(std::vector<OverlayShape>& shapes, int width, int) override {
        shapes.push_back({{10, 10},
                          {static_cast<float>(width) - 20, 60},
                          {0.2f, 0.8f, 0.3f, 0.7f},
                          "Banner",
                          32,
                          kBlack});
    }
    void OnPointer(PointerPhase, Vec2) override {}
};

// Neighbouring texels always differ in colour, so a picture with shifted or skewed rows would not
// look the same.
std::shared_ptr<Texture> Checker(int width, int height) {
    auto texture = std::make_shared<Texture>(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            texture->SetPixel(x, y, (x + y) % 2 ? Color{0.9f, 0.2f, 0.1f, 1} : kWhite);
        }
    }
    return texture;
}

std::shared_ptr<Material> Paint(Color color, std::shared_ptr<Texture> texture = nullptr) {
    auto material = Material::Create("Paint", color);
    material->texture = std::move(texture);
    return material;
}

void Place(const std::shared_ptr<Mesh>& mesh, std::shared_ptr<Material> material, Vec3 at) {
    GameObject& object = GameObject::Create("Item");
    object.transform().SetPosition(at);
    // The turn depends on x, so items in a row show different sides to the light.
    object.transform().SetEulerAngles({10, at.x * 9, 0});
    object.AddComponent<MeshHolder>(mesh);
    object.AddComponent<MeshRenderer>(std::move(material));
}

// A null target means the camera draws to the screen; otherwise the texture must outlive the
// camera, as Draw arranges.
void AddCamera(Vec3 at, RenderTexture* target) {
    GameObject& eye = GameObject::Create("Camera");
    eye.transform().SetPosition(at);
    eye.transform().SetEulerAngles({20, 0, 0});
    Camera& camera = eye.AddComponent<Camera>();
    camera.backgroundColor = {0.3f, 0.4f, 0.5f, 1};
    camera.SetTargetTexture(target);
}

RectTransform& Widget(Transform& canvas, Vec2 at, Vec2 size) {
    auto& rect = GameObject::Create("Widget", canvas).AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
    return rect;
}

// Every pass with every kind of texture, on the screen and into a render texture: opaque
// (lit, unlit, glowing, textured by square and odd-sized pictures), see-through, particles,
// the interface (panels, text, a picture) and an overlay.
void BuildScene(RenderTexture& offscreen) {
    AddCamera({0, 6, -12}, nullptr);
    AddCamera({3, 4, -9}, &offscreen);
    auto box = std::make_shared<Mesh>(BoxMesh({1.2f, 1.2f, 1.2f}));
    auto ball = std::make_shared<Mesh>(SphereMesh(0.7f));
    auto unlit = Paint({0.9f, 0.9f, 0.2f, 1});
    unlit->lit = false;
    auto glowing = Paint({0.2f, 0.2f, 0.6f, 1});
    glowing->emission = {0.5f, 0.1f, 0, 1};
    const std::vector<std::shared_ptr<Material>> opaque{Paint({0.1f, 0.7f, 0.3f, 1}), unlit,
                                                        glowing, Paint(kWhite, Checker(4, 4)),
                                                        Paint(kWhite, Checker(5, 3))};
    for (int i = 0; i < 20; ++i) {
        const Vec3 at{static_cast<float>(i % 5) * 2.4f - 5, 0.6f, static_cast<float>(i / 5) * 3};
        // Five materials against two meshes: items k, k + 5, k + 10 and k + 15 share a material
        // and switch between odd and even, so each material is drawn on two boxes and two balls.
        Place(i % 2 ? box : ball, opaque[static_cast<std::size_t>(i) % opaque.size()], at);
    }
    for (int i = 0; i < 4; ++i) {
        // Odd panes carry a checker and even ones none, so the see-through pass is drawn both with
        // and without a texture.
        auto glass = Paint({0.9f, 0.3f, 0.3f + 0.1f * static_cast<float>(i), 0.45f},
                           i % 2 ? Checker(3, 3) : nullptr);
        glass->transparent = true;
        Place(box, glass, {static_cast<float>(i) * 3 - 4.5f, 1.5f, 1});
    }
    GameObject& sparks = GameObject::Create("Sparks");
    sparks.transform().SetPosition({0, 1, 0});
    sparks.transform().SetEulerAngles({-90, 0, 0});
    ParticleSystem& system = sparks.AddComponent<ParticleSystem>();
    system.emissionRate = 200;
    system.startSize = 0.4f;
    system.startColor = {1, 0.7f, 0.2f, 0.8f};
    system.coneAngle = 0;  // each system draws other random numbers: straight up is the same

    GameObject& canvasObject = GameObject::Create("Canvas");
    canvasObject.AddComponent<Canvas>();
    Transform& canvas = canvasObject.transform();
    Widget(canvas, {0, 700}, {800, 140}).gameObject().AddComponent<Image>().color = {0.1f, 0.1f,
                                                                                     0.1f, 0.6f};
    // Lies exactly over the half see-through panel created just before it, so the blending of text
    // on a panel is part of the picture.
    Widget(canvas, {0, 700}, {800, 140}).gameObject().AddComponent<Text>("Score 1234").fontSize =
        80;
    Widget(canvas, {-300, -600}, {300, 200}).gameObject().AddComponent<Image>().sprite =
        Sprite::Create(Checker(7, 5));
    Text& bold = Widget(canvas, {200, -600}, {400, 120}).gameObject().AddComponent<Text>("Best");
    bold.bold = true;
    bold.fontSize = 70;
}

// The 1 by 1 textures are only placeholders; reading the pixels gives them their real size.
struct Pictures {
    Texture screen{1, 1};
    Texture offscreen{1, 1};
};

// A fresh engine and renderer each time, so the two backends meet the scene alike.
Pictures Draw(WarmUp warmUp, int frames) {
    RenderTexture offscreen(160, 120);  // outlives the camera that draws into it
    Engine engine;
    Renderer renderer(engine, std::make_unique<GlRenderBackend>(warmUp));
    Banner banner;
    renderer.SetOverlay(&banner);
    BuildScene(offscreen);
    HeadlessDriver driver(engine);
    driver.RunFrames(frames);
    Pictures pictures;
    renderer.backend().ReadPixels(nullptr, pictures.screen);
    // Both pictures are read into plain textures while the renderer still lives, since it is gone
    // once Draw returns.
    renderer.ReadPixels(offscreen, pictures.offscreen);
    // The banner is declared after the renderer and so is destroyed before it; without this the
    // renderer would be left holding a pointer to a dead overlay.
    renderer.SetOverlay(nullptr);
    return pictures;
}

int DifferingPixels(const Texture& a, const Texture& b) {
    // Unequal sizes give -1, which can never pass as the 0 that the test expects.
    if (a.width() != b.width() || a.height() != b.height()) return -1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.GetPixel(x, y) != b.GetPixel(x, y)) ++differing;
        }
    }
    return differing;
}

// Looks at every fourth pixel in both directions, which keeps the linear search affordable: a
// picture of 160 by 120 gives 40 * 30 = 1200 samples. The result is therefore a lower bound on the
// number of colours.
int Colours(const Texture& picture) {
    std::vector<Color> seen;
    for (int y = 0; y < picture.height(); y += 4) {
        for (int x = 0; x < picture.width(); x += 4) {
            const Color c = picture.GetPixel(x, y);
            if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
        }
    }
    return static_cast<int>(seen.size());
}

// Owns only the window, not an engine as GlFixture does, because Draw makes its own for each
// backend while both share this one window. The log comes first, so it already captures while the
// window opens.
class GlWarmUp : public ::testing::TestWithParam<int> {
  protected:
    LogCapture log;
    std::unique_ptr<Window> window = testing::OpenOffscreenWindow();
};

// The first frame is the one that meets every state for the first time; later ones have
// particles in flight and the inset's picture of the last frame.
TEST_P(GlWarmUp, LeavesEveryPictureAsARendererWithoutItDrawsIt) {
    ASSERT_TRUE(window);
    const int frames = GetParam();
    const Pictures cold = Draw(WarmUp::Never, frames);
    const Pictures warmed = Draw(WarmUp::AtStart, frames);
    EXPECT_EQ(DifferingPixels(warmed.screen, cold.screen), 0);
    EXPECT_EQ(DifferingPixels(warmed.offscreen, cold.offscreen), 0);
    // Two equally empty pictures would pass the comparisons above, so a minimum number of colours
    // shows that the scene reached both the screen and the texture.
    EXPECT_GT(Colours(warmed.screen), 20) << "the scene is drawn, not a blank screen";
    EXPECT_GT(Colours(warmed.offscreen), 5);
    // The log has been capturing through both runs, so an error from either of them fails the test
    // even when the pictures agree.
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

INSTANTIATE_TEST_SUITE_P(Frames, GlWarmUp, ::testing::Values(1, 4));

}  // namespace
}  // namespace lf
