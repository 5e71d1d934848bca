/*
 * Checks the shapes, bounds and colours of generated meshes, the bounds and materials of mesh
 * renderers, and how textures store pixels. The solids go through a shared helper that walks their
 * triangles and compares winding and normals with a point known to be inside. The renderer tests
 * set up a Harness before creating objects; the mesh and texture tests work on plain values and
 * need none.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/MeshHolder.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/render/Texture.h"
#include "support/Harness.h"

namespace lf {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// Every triangle of a convex solid around `centre` must face outward, with outward normals.
void ExpectClosedOutwardSolid(const Mesh& mesh, Vec3 centre, const std::string& what) {
    // A failed ASSERT leaves only this helper, so the calling test goes on to its next check.
    // Validity comes first because the loop uses the indices to read positions and normals.
    ASSERT_TRUE(mesh.IsValid()) << what;
    ASSERT_GT(mesh.triangleCount(), 0u) << what;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const Vec3 a = mesh.positions[mesh.indices[i]];
        const Vec3 b = mesh.positions[mesh.indices[i + 1]];
        const Vec3 c = mesh.positions[mesh.indices[i + 2]];
        const Vec3 face = FaceNormal(a, b, c);
        // A triangle without area has no direction to compare, so it is passed over.
        if (glm::length(face) == 0) continue;
        // From a point strictly inside a convex solid, the way to a triangle's middle always has a
        // positive part along its outward normal. A point lying on a face would give 0 and fail.
        const Vec3 out = (a + b + c) / 3.0f - centre;
        ASSERT_GT(glm::dot(face, out), 0) << what << ": triangle " << i / 3 << " winds inward";
        for (std::size_t k = 0; k < 3; ++k) {
            const Vec3 n = mesh.normals[mesh.indices[i + k]];
            ASSERT_NEAR(glm::length(n), 1, 1e-4f) << what;
            // Vertex normals may lean away from the face, as smooth shading needs, but by less
            // than 90 degrees.
            ASSERT_GT(glm::dot(n, face), 0) << what << ": normal against its face";
        }
    }
}

TEST(ProceduralMeshes, SolidsAreClosedFacingOutAndSized) {
    struct Case {
        std::string name;
        Mesh mesh;
        Vec3 size;
        Vec3 inside;  // a point inside, off every face
    };
    // The round solids take a radius, so 1 gives a cylinder 2 across and 2 a sphere 4 across. The
    // wedge needs an inside point of its own, off the centre of its bounds.
    const Case cases[] = {
        {"box", BoxMesh({2, 4, 6}), {2, 4, 6}, {0, 0, 0}},
        {"cylinder", CylinderMesh(1, 3, 12), {2, 3, 2}, {0, 0, 0}},
        {"sphere", SphereMesh(2, 16, 8), {4, 4, 4}, {0, 0, 0}},
        {"wedge", WedgeMesh({2, 1, 3}), {2, 1, 3}, {0, -0.25f, 0.5f}},
    };
    for (const Case& c : cases) {
        ExpectClosedOutwardSolid(c.mesh, c.inside, c.name);
        ExpectNear(c.mesh.bounds().size(), c.size, c.name);
        ExpectNear(c.mesh.bounds().center, {0, 0, 0}, c.name);
    }
}

TEST(ProceduralMeshes, TheBuilderPlacesAndPaintsEachPart) {
    const Color red{1, 0, 0, 1};
    const Color blue{0, 0, 1, 1};
    MeshBuilder builder;
    // The lower box covers y 0 to 1 and the upper one y 1.5 to 2.5, which gives the corners
    // expected below. Turning a unit cube by 90 degrees does not change its extent.
    builder.Add(BoxMesh({2, 1, 4}), {0, 0.5f, 0}, red)
        .Add(BoxMesh({1, 1, 1}), {0, 2, 1}, blue, {0, 90, 0});
    const auto car = builder.Build("car");
    EXPECT_EQ(car->name, "car");
    ASSERT_TRUE(car->IsValid());
    EXPECT_EQ(car->colors.front(), red);
    // Parts are appended in the order they were added, so vertices 0 to 23 belong to the red box
    // and 24 is the first blue one.
    EXPECT_EQ(car->colors[24], blue) << "a box has 24 vertices";
    ExpectNear(car->bounds().min(), {-1, 0, -2}, "bottom corner");
    ExpectNear(car->bounds().max(), {1, 2.5f, 2}, "top corner");

    // A scale of -1 on one axis reverses the winding of each triangle, so the builder has to turn
    // it back. The inside point has x = 0 and is the same after mirroring.
    ExpectClosedOutwardSolid(*MeshBuilder()
                                  .Add(WedgeMesh({1, 1, 1}), glm::scale(Mat4(1.0f), Vec3(-1, 1, 1)))
                                  .Build("mirrored"),
                             {0, -0.2f, 0.2f}, "a mirrored part keeps facing out");
}

TEST(MeshRenderer, BoundsFollowTheTransform) {
    testing::Harness harness;
    auto tile = std::make_shared<Mesh>(BoxMesh({10, 1, 30}));
    GameObject& road = GameObject::Create("road");
    road.AddComponent<MeshHolder>(tile);
    auto& renderer = road.AddComponent<MeshRenderer>();
    road.transform().SetPosition({0, 0, 100});
    road.transform().SetEulerAngles({0, 90, 0});
    road.transform().SetLocalScale({2, 2, 2});
    // Scaling comes before turning: 10 x 1 x 30 doubles to 20 x 2 x 60, then the quarter turn
    // swaps x and z.
    ExpectNear(renderer.bounds().size(), {60, 2, 20}, "turned a quarter and doubled");
    ExpectNear(renderer.bounds().center, {0, 0, 100}, "centred on the object");

    auto& bare = GameObject::Create("bare").AddComponent<MeshRenderer>();
    bare.transform().SetPosition({1, 2, 3});
    ExpectNear(bare.bounds().center, {1, 2, 3}, "no mesh");
    ExpectNear(bare.bounds().size(), {0, 0, 0}, "no mesh");
}

TEST(MeshRenderer, MaterialCopiesOnFirstUse) {
    testing::Harness harness;
    auto blinker = Material::Create("blinker");
    auto& left = GameObject::Create("car 1").AddComponent<MeshRenderer>(blinker);
    auto& right = GameObject::Create("car 2").AddComponent<MeshRenderer>(blinker);
    // Asking for material() gives this renderer its own copy, which then also takes the place of
    // its shared material. Painting it must leave the original and the other car white.
    const std::shared_ptr<Material> own = left.material();
    EXPECT_NE(own, blinker);
    EXPECT_EQ(left.material(), own) << "copied once";
    EXPECT_EQ(left.sharedMaterial(), own);
    own->color = {1, 0, 0, 1};
    EXPECT_EQ(blinker->color, kWhite);
    EXPECT_EQ(right.sharedMaterial()->color, kWhite);

    left.SetSharedMaterial(blinker);
    EXPECT_NE(left.material(), blinker) << "a new shared material is copied again";
}

TEST(Texture, StoresPixelsInItsFormat) {
    Texture rgb(4, 2, TextureFormat::RGB24);
    // 4 x 2 pixels at 3 bytes each.
    EXPECT_EQ(rgb.pixels().size(), 24u);
    rgb.SetPixel(3, 1, {1, 0.5f, 0, 0.25f});
    const Color read = rgb.GetPixel(3, 1);
    // One byte cannot hold 0.5 exactly, so the value read back may be off by up to one step of
    // 1/255.
    EXPECT_NEAR(read.y, 0.5f, 1.0f / 255);
    EXPECT_EQ(read.w, 1) << "no alpha in RGB";
    Texture rgba(1, 1);
    rgba.SetPixel(0, 0, {2, -1, 0, 0.5f});
    // Channels are clamped to 0..1 before they are stored, so 2 becomes 255 and -1 becomes 0. They
    // are rounded, not cut off: 0.5 * 255 = 127.5 is stored as 128.
    EXPECT_EQ(rgba.pixels(), (std::vector<std::uint8_t>{255, 0, 0, 128}));
}

}  // namespace
}  // namespace lf
