/*
 * Builds a fixed picture in code and registers it under a scene name, with Solid making each
 * coloured shape. Two cameras share the scene and are kept apart by a layer: one sees everything
 * but the inset's layer, the other nothing else. The canvas with its bar and title is laid out
 * apart from both.
 */
#include "app/RenderCheckScene.h"

#include "content/ui/Widgets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/MeshHolder.h"
#include "platform/core/Scenes.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace lf::app {

namespace {

// Takes the mesh by value and moves it into shared ownership. The name serves both the object and
// its material; layer 0 leaves the shape to the main camera.
void Solid(const std::string& name, Mesh mesh, Vec3 position, Color color, int layer = 0) {
    GameObject& object = GameObject::Create(name);
    object.transform().SetPosition(position);
    object.SetLayer(layer);
    object.AddComponent<MeshHolder>(std::make_shared<Mesh>(std::move(mesh)));
    object.AddComponent<MeshRenderer>(Material::Create(name, color));
}

void Build() {
    const int inset = LayerMask::Define(kRenderCheckLayer);

    GameObject& eye = GameObject::Create("Main Camera");
    eye.SetTag("MainCamera");
    eye.transform().SetPosition({0, 4, -12});
    eye.transform().SetEulerAngles({12, 0, 0});
    Camera& camera = eye.AddComponent<Camera>();
    // The two masks complement each other: were the layer's number 8, this one would lack bit 256
    // and the inset's would hold only that bit. The layer must therefore be defined before either
    // mask is made.
    camera.SetCullingMask(LayerMask::kEverything & ~(1u << inset));
    camera.SetFarClipPlane(400);

    // The heights make everything meet at y = 0: the ground is 0.2 thick around -0.1, and each
    // solid's centre is raised by half its height, such as 1.5 for the box of 3.
    Solid("Ground", BoxMesh({40, 0.2f, 400}), {0, -0.1f, 180}, {0.35f, 0.36f, 0.38f, 1});
    Solid("Red box", BoxMesh({3, 3, 3}), {-4, 1.5f, 6}, {0.9f, 0.15f, 0.12f, 1});
    Solid("Green ball", SphereMesh(1.6f), {0, 1.6f, 12}, {0.2f, 0.8f, 0.25f, 1});
    Solid("Blue drum", CylinderMesh(1.3f, 3), {4, 1.5f, 6}, {0.15f, 0.3f, 0.9f, 1});
    // Stands 242 units from the camera along z, well inside the far plane at 400.
    Solid("Far tower", BoxMesh({6, 30, 6}), {0, 15, 230}, {0.95f, 0.85f, 0.1f, 1});

    GameObject& insetEye = GameObject::Create("Inset Camera");
    insetEye.transform().SetPosition({100, 0, -10});
    Camera& insetCamera = insetEye.AddComponent<Camera>();
    insetCamera.SetOrthographic(true);
    insetCamera.SetOrthographicSize(2);
    insetCamera.SetDepth(1);
    // Shares of the picture: the right edge is at 0.6 + 0.35 = 0.95, leaving the same margin of
    // 0.05 as below.
    insetCamera.SetRect({0.6f, 0.05f, 0.35f, 0.25f});
    insetCamera.SetCullingMask(1u << inset);
    insetCamera.backgroundColor = {0.1f, 0.1f, 0.12f, 1};
    Solid("Magenta box", BoxMesh({2, 2, 2}), {100, 0, 0}, {0.9f, 0.1f, 0.9f, 1}, inset);

    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    RectTransform& bar =
        content::ui::Group("Bar", canvas.transform(), {content::ui::kTop, {0, -160}, {800, 80}});
    Image& fill = bar.gameObject().AddComponent<Image>();
    fill.color = {1.0f, 0.55f, 0.0f, 1};
    fill.type = ImageType::Filled;
    fill.fillMethod = FillStyle::Horizontal;
    fill.SetFillAmount(0.5f);
    // Lies 140 units below the bar; half of both heights is 40 + 60 = 100, so the two do not
    // overlap.
    RectTransform& title =
        content::ui::Group("Title", canvas.transform(), {content::ui::kTop, {0, -300}, {900, 120}});
    Text& text = title.gameObject().AddComponent<Text>("LANEFIRE");
    text.fontSize = 96;
    text.bold = true;
    text.color = kWhite;
}

}  // namespace

// Must run before the scene is loaded by name; the runner calls it whichever scene was asked for.
void RegisterRenderCheckScene() {
    Scenes::Register(kRenderCheckScene, Build);
}

}  // namespace lf::app
