/*
 * Checks which cameras and objects the renderer hands on for drawing, by giving it a backend that
 * counts items instead of drawing them. Cameras write their callbacks to a shared journal, so
 * order can be compared as well as counts. Two further tests run a headless harness with its own
 * renderer, where callbacks still come but no objects are counted as visible.
 */
#include <gtest/gtest.h>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/MeshHolder.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "support/Harness.h"

namespace lf {
namespace {

// Counts what a backend is asked to draw.
class CountingBackend final : public RenderBackend {
  public:
    // Clearing here leaves the record of the latest frame alone, so a test that runs several
    // frames can read index 0 after each.
    void BeginFrame(const PixelRect&) override { cameras.clear(); }
    void DrawCamera(const CameraView& view, std::span<const DrawItem> opaque,
                    std::span<const DrawItem> transparent, std::span<ParticleSystem* const>,
                    const RenderSettings&) override {
        // The spans are only views of the caller's storage, so their sizes are kept and not the
        // items.
        cameras.push_back({view.camera, opaque.size(), transparent.size()});
    }
    void DrawInterface(std::span<const InterfaceItem>) override {}
    void DrawOverlay(std::span<const OverlayShape>) override {}
    void EndFrame() override {}
    void ReadPixels(const RenderTexture*, Texture&) override {}
    int drawCalls() const override { return 0; }

    struct Drawn {
        Camera* camera;
        std::size_t opaque;
        std::size_t transparent;
    };
    std::vector<Drawn> cameras;
};

class Journalist : public Behaviour {
  public:
    explicit Journalist(std::vector<std::string>& journal) : journal_(journal) {}
    void OnPreCull() override { journal_.push_back(gameObject().name() + ".OnPreCull"); }
    void OnPreRender() override { journal_.push_back(gameObject().name() + ".OnPreRender"); }
    // Held by reference: the vector must outlive the component.
    std::vector<std::string>& journal_;
};

// Cameras stand at z = -10 and look along +z, so a box at z = 10 is 20 units ahead and one at z =
// -30 is 20 units behind.
Camera& MakeCamera(const std::string& name, float depth, std::vector<std::string>& journal) {
    GameObject& object = GameObject::Create(name);
    object.transform().SetPosition({0, 0, -10});
    Camera& camera = object.AddComponent<Camera>();
    camera.SetDepth(depth);
    object.AddComponent<Journalist>(journal);
    return camera;
}

void MakeBox(const std::string& name, Vec3 position, int layer = 0, bool transparent = false) {
    GameObject& object = GameObject::Create(name);
    object.transform().SetPosition(position);
    object.SetLayer(layer);
    object.AddComponent<MeshHolder>(std::make_shared<Mesh>(BoxMesh({1, 1, 1})));
    auto material = Material::Create(name);
    material->transparent = transparent;
    object.AddComponent<MeshRenderer>(material);
}

// A renderer whose backend only counts what it is given.
struct CountingRenderer : ::testing::Test {
    // Members are destroyed in reverse order, so the journal stands before the harness whose
    // components write to it.
    std::vector<std::string> journal;
    testing::Harness harness;
    // The renderer below takes ownership through its unique_ptr; this pointer and the reference
    // after it only look in, and must not be deleted here.
    CountingBackend* backend = new CountingBackend;
    Renderer renderer{harness.engine(), std::unique_ptr<RenderBackend>(backend)};
    CountingBackend& counting = *backend;
};

// The camera with the higher depth is made first, so creation order alone would give the wrong
// drawing order.
TEST_F(CountingRenderer, CamerasDrawByDepthSeeingOnlyTheirLayersAndWhatIsInFront) {
    Camera& front = MakeCamera("front", 5, journal);
    Camera& back = MakeCamera("back", -1, journal);
    // Only bit 3 is set, so this camera sees the box on layer 3 and none of those on layer 0.
    back.SetCullingMask(1u << 3);
    MakeBox("seen", {0, 0, 10});
    MakeBox("glass", {1, 0, 10}, 0, true);
    MakeBox("behind", {0, 0, -30});
    MakeBox("other layer", {0, 0, 10}, 3);
    harness.Frames(1);

    ASSERT_EQ(counting.cameras.size(), 2u);
    EXPECT_EQ(counting.cameras[0].camera, &back);
    EXPECT_EQ(counting.cameras[0].opaque, 1u);  // only its own layer
    EXPECT_EQ(counting.cameras[1].camera, &front);
    // The two are "seen" and "other layer", as this camera's mask was left alone; "glass" is
    // counted as transparent.
    EXPECT_EQ(counting.cameras[1].opaque, 2u);  // "behind" is culled
    EXPECT_EQ(counting.cameras[1].transparent, 1u);
    EXPECT_EQ(journal, (std::vector<std::string>{"back.OnPreCull", "back.OnPreRender",
                                                 "front.OnPreCull", "front.OnPreRender"}));
}

TEST_F(CountingRenderer, TheCullingMatrixDecidesVisibilityNotThePicture) {
    Camera& camera = MakeCamera("camera", 0, journal);
    // Half the view's height at that distance is 20 · tan 30°, about 11.5 units, and the box is
    // centred at 13.
    MakeBox("above", {0, 13, 10});  // just outside a 60° view, 20 units away
    harness.Frames(1);
    EXPECT_EQ(counting.cameras.at(0).opaque, 0u);
    // At 100° the half height becomes 20 · tan 50°, about 23.8 units, which takes the box in.
    const Mat4 taller =
        PerspectiveMatrix(100, camera.aspect(), camera.nearClipPlane(), camera.farClipPlane());
    // The view matrix stands on the right because it applies first. Only the culling matrix
    // changes; the camera's own field of view is untouched.
    camera.SetCullingMatrix(taller * camera.worldToCameraMatrix());
    harness.Frames(1);
    EXPECT_EQ(counting.cameras.at(0).opaque, 1u);
}

TEST(Renderer, HeadlessTheCamerasHearTheirCallbacksButNothingIsCulledOrCollected) {
    std::vector<std::string> journal;
    testing::Harness harness(1, 1.0 / 30.0, true);
    MakeCamera("camera", 0, journal);
    // This box would be in view of the camera, so a count of 0 below means culling did not run.
    MakeBox("seen", {0, 0, 10});
    harness.Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"camera.OnPreCull", "camera.OnPreRender"}));
    EXPECT_EQ(harness.platform().renderer().visibleRenderers(), 0);
}

TEST(Renderer, HeadlessReadsGiveBlankPicturesOfTheRightSize) {
    testing::Harness harness(1, 1.0 / 30.0, true);
    RenderTexture target(320, 200);
    // Starts at 1 × 1 so that the read itself has to resize it to the target's 320 × 200.
    Texture picture(1, 1);
    harness.platform().renderer().ReadPixels(target, picture);
    EXPECT_EQ(picture.width(), 320);
    EXPECT_EQ(picture.height(), 200);
    EXPECT_EQ(picture.GetPixel(10, 10), (Color{0, 0, 0, 0}));
}

}  // namespace
}  // namespace lf
