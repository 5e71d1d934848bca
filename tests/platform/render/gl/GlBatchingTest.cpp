/*
 * Checks that the renderer merges items into shared draw calls without changing what is seen. One
 * test draws a mixed field merged, gives every item a mesh of its own, draws again and compares
 * the two screens pixel by pixel. A parameterised test builds small scenes and compares the
 * renderer's call count with a number worked out beforehand. The last does the same for interface
 * panels and text, and also reads the panels' colours back. Each scene is built first, then a
 * frame is run, and only after that are counts and pixels read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/MeshHolder.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "render/gl/GlFixture.h"

namespace lf {
namespace {

using testing::GlFixture;

// The camera stands 8 up and 14 back and is pitched 25 degrees down. Its middle line meets the
// ground about 17 ahead (8 / tan 25°), near z = 3, so the items from z = 0 onward fall in view.
void MakeCamera() {
    GameObject& eye = GameObject::Create("Main Camera");
    eye.SetTag("MainCamera");
    eye.transform().SetPosition({0, 8, -14});
    eye.transform().SetEulerAngles({25, 0, 0});
    // The field test compares a pixel with this same colour to prove that something was drawn, so
    // the two literals must change together.
    eye.AddComponent<Camera>().backgroundColor = {0.3f, 0.4f, 0.5f, 1};
}

// Hands back the mesh holder so that a caller can swap the mesh of an item already in the scene;
// the field test relies on this to break up the batches.
MeshHolder& Place(const std::shared_ptr<Mesh>& mesh, std::shared_ptr<Material> material,
                  Vec3 position) {
    GameObject& object = GameObject::Create("Item");
    object.transform().SetPosition(position);
    // The turn follows x, so neighbours in a row face different ways (x = -10 gives -70 degrees).
    // A merged draw that used one rotation for all its items would show up as differing pixels.
    object.transform().SetEulerAngles({0, position.x * 7, 0});
    MeshHolder& filter = object.AddComponent<MeshHolder>(mesh);
    object.AddComponent<MeshRenderer>(std::move(material));
    return filter;
}

std::shared_ptr<Material> Paint(Color color) {
    return Material::Create("Paint", color);
}

// A field of boxes and balls in many colours, some unlit, glowing or textured, with
// see-through drums of two kinds standing over them at ever nearer rows.
std::vector<MeshHolder*> BuildField() {
    MakeCamera();
    auto box = std::make_shared<Mesh>(BoxMesh({1.2f, 1.2f, 1.2f}));
    auto ball = std::make_shared<Mesh>(SphereMesh(0.7f));
    auto drum = std::make_shared<Mesh>(CylinderMesh(0.5f, 2.5f));
    auto slab = std::make_shared<Mesh>(BoxMesh({0.4f, 2.5f, 1.4f}));
    auto unlit = Paint({0.9f, 0.9f, 0.2f, 1});
    unlit->lit = false;
    auto glowing = Paint({0.2f, 0.2f, 0.6f, 1});
    glowing->emission = {0.5f, 0.1f, 0.0f, 1};
    auto textured = Paint(kWhite);
    textured->texture = std::make_shared<Texture>(2, 2);
    textured->texture->Fill({0.1f, 0.9f, 0.6f, 1});
    std::vector<MeshHolder*> filters;
    for (int i = 0; i < 60; ++i) {
        const Vec3 at{static_cast<float>(i % 10) * 2.2f - 10, 0.6f, static_cast<float>(i / 10) * 3};
        // The first match wins, so i = 0, which divides by 7, 11 and 13 alike, is unlit. Over 60
        // items this gives 9 unlit, 5 glowing and 4 textured that share a material per kind, and
        // 42 with a material of their own.
        std::shared_ptr<Material> material =
            i % 7 == 0    ? unlit
            : i % 11 == 0 ? glowing
            : i % 13 == 0 ? textured
                          : Paint({0.1f * static_cast<float>(i % 10), 0.5f, 0.08f * (i % 12), 1});
        filters.push_back(&Place(i % 3 ? box : ball, material, at));
    }
    for (int i = 0; i < 12; ++i) {
        auto glass = Paint({0.9f, 0.3f + 0.05f * static_cast<float>(i), 0.3f, 0.45f});
        glass->transparent = true;
        // z falls from 14 to 3 as i grows, so each see-through item stands nearer than the one
        // before, and slabs and drums alternate along that order.
        const Vec3 at{static_cast<float>(i % 4) * 4.5f - 7, 1.25f, 14 - static_cast<float>(i)};
        filters.push_back(&Place(i % 2 ? drum : slab, glass, at));
    }
    return filters;
}

// Counts exact mismatches over a's size and does not compare sizes itself, so the caller must make
// sure first that both pictures are equally large.
int DifferingPixels(const Texture& a, const Texture& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.GetPixel(x, y) != b.GetPixel(x, y)) ++differing;
        }
    }
    return differing;
}

TEST_F(GlFixture, BatchedDrawingShowsTheSamePictureAsDrawingEachItemAlone) {
    ASSERT_TRUE(window);
    const std::vector<MeshHolder*> filters = BuildField();
    driver->RunFrames(1);
    const Texture batched = Screenshot();
    const int batchedCalls = platform->renderer().drawCalls();

    // A mesh of its own for every item: nothing can share a draw any more.
    for (MeshHolder* filter : filters) {
        // The copy has the same vertices but is a different Mesh object, so the picture must stay
        // the same while the renderer can no longer group by shared mesh.
        filter->SetSharedMesh(std::make_shared<Mesh>(*filter->sharedMesh()));
    }
    driver->RunFrames(1);
    const Texture alone = Screenshot();
    EXPECT_EQ(platform->renderer().drawCalls(), platform->renderer().visibleRenderers());
    // The merged count was saved before the meshes were split. If all 72 items are visible, 72 / 3
    // = 24, so at most 23 calls pass.
    EXPECT_LT(batchedCalls, platform->renderer().visibleRenderers() / 3);

    ASSERT_EQ(batched.width(), alone.width());
    ASSERT_EQ(batched.height(), alone.height());
    EXPECT_EQ(DifferingPixels(batched, alone), 0);
    // Two blank screens would also agree in every pixel; this rules that out by asking for
    // something other than the background a third of the way up.
    EXPECT_NE(batched.GetPixel(batched.width() / 2, batched.height() / 3),
              Color(0.3f, 0.4f, 0.5f, 1))
        << "the field is in view";
}

struct CountCase {
    const char* scene;
    int boxes;
    int balls;
    int unlitBoxes;
    bool seeThrough;
    int expectedCalls;
};

void PrintTo(const CountCase& c, std::ostream* out) {
    *out << c.scene;
}

// Takes WithParamInterface rather than TestWithParam because GlFixture already derives from
// testing::Test, and a second Test base would be ambiguous.
class DrawCallCount : public GlFixture, public ::testing::WithParamInterface<CountCase> {};

TEST_P(DrawCallCount, IsTheNumberOfRunsThatShareMeshTextureAndLighting) {
    ASSERT_TRUE(window);
    const CountCase& c = GetParam();
    MakeCamera();
    auto box = std::make_shared<Mesh>(BoxMesh({0.5f, 0.5f, 0.5f}));
    auto ball = std::make_shared<Mesh>(SphereMesh(0.3f, 8, 4));
    int boxes = 0;
    int balls = 0;
    // Boxes and balls take turns while both last, each a little nearer than the one before.
    for (int i = 0; boxes < c.boxes || balls < c.balls; ++i) {
        // Even turns go to boxes and odd ones to balls until one kind runs out, then the other
        // takes every turn. With 40 boxes and 20 balls, turns 0 to 39 alternate and 40 to 59 are
        // all boxes.
        const bool isBox = boxes < c.boxes && (balls >= c.balls || i % 2 == 0);
        auto material = Paint({0.02f * static_cast<float>(i % 40), 0.6f, 0.3f, 0.5f});
        // Reads the count before it is raised below, so exactly the first unlitBoxes boxes are
        // unlit: with 10, those numbered 0 to 9.
        material->lit = !(isBox && boxes < c.unlitBoxes);
        material->transparent = c.seeThrough;
        const Vec3 at{static_cast<float>(i % 4) - 1.5f, 0.5f, 25 - static_cast<float>(i) * 0.35f};
        Place(isBox ? box : ball, material, at);
        ++(isBox ? boxes : balls);
    }
    driver->RunFrames(1);
    // An item out of view would lower the call count for the wrong reason, so all of them must be
    // visible before that count means anything.
    EXPECT_EQ(platform->renderer().visibleRenderers(), c.boxes + c.balls);
    EXPECT_EQ(platform->renderer().drawCalls(), c.expectedCalls);
}

// The expected counts show the rule: forty colours on one mesh still make one call, and opaque
// boxes and balls that alternate make two. See-through items keep their depth order, so 10 boxes
// and 10 balls taking turns never have a like neighbour and need 20. The scene strings become test
// names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Scenes, DrawCallCount,
    ::testing::Values(CountCase{"OneMeshInFortyMaterials", 40, 0, 0, false, 1},
                      CountCase{"TwoMeshes", 40, 20, 0, false, 2},
                      CountCase{"OneMeshLitAndUnlit", 40, 0, 10, false, 2},
                      CountCase{"SeeThroughOfOneMesh", 40, 0, 0, true, 1},
                      CountCase{"SeeThroughOfTwoMeshesTakingTurns", 10, 10, 0, true, 20}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return info.param.scene; });

RectTransform& Widget(Transform& canvas, int row) {
    auto& rect = GameObject::Create("Widget", canvas).AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = {0.5f, 1};
    // Rows are 160 apart and 120 tall, which leaves a gap of 40, so no widget covers the centre of
    // another.
    rect.anchoredPosition = {0, -100.0f - 160.0f * static_cast<float>(row)};
    rect.sizeDelta = {600, 120};
    return rect;
}

TEST_F(GlFixture, PlainPanelsShareTheDrawOfTheTextAroundThemInTheirExactColours) {
    ASSERT_TRUE(window);
    GameObject& canvasObject = GameObject::Create("Canvas");
    canvasObject.AddComponent<Canvas>();
    const std::vector<Color> colours{{1, 0.6f, 0.2f, 1}, {0.2f, 0.4f, 1, 1}, {0, 1, 0.8f, 1}};
    std::vector<RectTransform*> panels;
    for (int row = 0; row < 6; ++row) {
        RectTransform& rect = Widget(canvasObject.transform(), row);
        if (row % 2 == 0) {
            rect.gameObject().AddComponent<Image>().color = colours[row / 2];
            panels.push_back(&rect);
        } else {
            rect.gameObject().AddComponent<Text>("Score 42").fontSize = 60;
        }
    }
    driver->RunFrames(1);
    EXPECT_EQ(platform->renderer().drawCalls(), 1);
    const Texture shot = Screenshot();
    for (std::size_t i = 0; i < panels.size(); ++i) {
        // Panels were added in the order of colours, so index i fits both lists. The channels are
        // multiples of 0.2, which are whole steps in 8 bits (0.6 * 255 = 153), and 1e-3 is less
        // than one such step.
        const Vec2 centre = panels[i]->screenRect().center();
        const Color seen = shot.GetPixel(static_cast<int>(centre.x), static_cast<int>(centre.y));
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_NEAR(seen[channel], colours[i][channel], 1e-3) << "panel " << i;
        }
    }

    // Bold letters come from another atlas: the panel after them joins their draw.
    Widget(canvasObject.transform(), 6).gameObject().AddComponent<Text>("Best").bold = true;
    Widget(canvasObject.transform(), 7).gameObject().AddComponent<Image>();
    driver->RunFrames(1);
    // The first six widgets make one draw, the bold text and the panel after it the second. A
    // panel that could only use the first atlas would make a third.
    EXPECT_EQ(platform->renderer().drawCalls(), 2);
}

}  // namespace
}  // namespace lf
