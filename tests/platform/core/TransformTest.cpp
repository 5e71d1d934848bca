/*
 * Checks the rotation conventions, the parent and child arithmetic, the change marks and the
 * blended poses used for drawing. The world is left-handed, with +z forward, and its angles are in
 * degrees. Expected values are worked out by hand from small poses, so a failure points to the
 * rule that broke. For the drawn poses, running a harness frame fixes the pose that blending
 * starts from, and changes made after it are what the fraction blends towards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/World.h"
#include "support/Expect.h"
#include "support/Harness.h"

namespace lf {
namespace {

using testing::Harness;

using testing::ExpectNear;

struct EulerCase {
    Vec3 degrees;
    Vec3 forward;  // where +z points after the rotation
    // Differs from degrees where the input lies outside one turn: -90 reads back as 270, and 450
    // as 90.
    Vec3 readBack;
};

class EulerAnglesTest : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerAnglesTest, TurnTheAxesOfTheLeftHandedWorldAndReadBackInRange) {
    const EulerCase& c = GetParam();
    const Quat rotation = EulerRotation(c.degrees);
    ExpectNear(rotation * kForward, c.forward);
    // The angles are in degrees and come back through float trigonometry, so they get a tolerance
    // of their own, a hundredth of a degree.
    ExpectNear(EulerAngles(rotation), c.readBack, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EulerAnglesTest,
    ::testing::Values(EulerCase{{0, 90, 0}, {1, 0, 0}, {0, 90, 0}},   // yaw turns +z to +x
                      EulerCase{{90, 0, 0}, {0, -1, 0}, {90, 0, 0}},  // pitch turns +z down
                      EulerCase{{0, -90, 0}, {-1, 0, 0}, {0, 270, 0}},
                      EulerCase{{0, 180, 0}, {0, 0, -1}, {0, 180, 0}},
                      EulerCase{{0, 0, 45}, {0, 0, 1}, {0, 0, 45}},
                      EulerCase{{30, 45, 10}, {0.6124f, -0.5f, 0.6124f}, {30, 45, 10}},
                      EulerCase{{0, 450, 0}, {1, 0, 0}, {0, 90, 0}}));

TEST(Transforms, ChildrenFollowTheirParentAndSetParentKeepsTheWorldPoseWhenAsked) {
    Harness harness;
    GameObject& parent = GameObject::Create("parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    parent.transform().SetLocalScale({2, 2, 2});

    GameObject& kept = GameObject::Create("kept");
    kept.transform().SetPosition({0, 0, 5});
    // With true, the local values are recomputed so that the world pose stays. Under a parent of
    // scale 2 the local scale has to become 0.5 for lossyScale to read 1.
    kept.transform().SetParent(&parent.transform(), true);
    ExpectNear(kept.transform().position(), {0, 0, 5});
    ExpectNear(kept.transform().lossyScale(), {1, 1, 1});

    GameObject& moved = GameObject::Create("moved");
    moved.transform().SetPosition({0, 0, 1});
    // With false, the local values stay as they are and now count from the new parent, so the
    // object jumps.
    moved.transform().SetParent(&parent.transform(), false);
    ExpectNear(moved.transform().localPosition(), {0, 0, 1});
    // Local +z of the turned, doubled parent is two units along +x.
    ExpectNear(moved.transform().position(), {12, 0, 0});

    parent.transform().SetPosition({20, 0, 0});
    // The parent moved from 10 to 20 along x, which carries the child from 12 to 22 though nothing
    // touched it.
    ExpectNear(moved.transform().position(), {22, 0, 0});
    ExpectNear(kept.transform().TransformPoint({0, 0, 0}), kept.transform().position());
    ExpectNear(parent.transform().InverseTransformPoint(moved.transform().position()), {0, 0, 1});
}

// Moving a parent twice before anyone reads the child still tells the grandchild it moved.
TEST(Transforms, AnAncestorsMoveMarksEveryDescendantAsChanged) {
    Harness harness;
    GameObject& tile = GameObject::Create("tile");
    GameObject& coin = GameObject::Create("coin", tile.transform());
    GameObject& spark = GameObject::Create("spark", coin.transform());
    GameObject& aside = GameObject::Create("aside");
    tile.transform().SetPosition({0, 0, 1});
    // The count is shared by all transforms. A value read now divides earlier changes from later
    // ones, so the move to z 1 above no longer counts.
    const std::uint64_t seen = Transform::changeCount();
    EXPECT_FALSE(spark.transform().ChangedSince(seen));
    tile.transform().SetPosition({0, 0, 2});
    tile.transform().SetPosition({0, 0, 3});
    EXPECT_TRUE(coin.transform().ChangedSince(seen));
    EXPECT_TRUE(spark.transform().ChangedSince(seen));
    EXPECT_FALSE(aside.transform().ChangedSince(seen));
    const std::uint64_t later = Transform::changeCount();
    spark.transform().SetParent(&aside.transform());
    EXPECT_TRUE(spark.transform().ChangedSince(later)) << "a new parent is a change";
    // Only the object given a new parent counts as changed, not the ancestor it left.
    EXPECT_FALSE(tile.transform().ChangedSince(later));
}

TEST(Transforms, ChildOrderTagsAndPaths) {
    Harness harness;
    GameObject& tile = GameObject::Create("tile");
    GameObject& a = GameObject::Create("a", tile.transform());
    GameObject& b = GameObject::Create("Button", tile.transform());
    GameObject& c = GameObject::Create("c", tile.transform());
    GameObject::Create("PriceString", b.transform());
    a.SetTag("Path");
    c.SetTag("Path");

    EXPECT_EQ(tile.transform().GetChild(1), &b.transform());
    // There are three children, at indexes 0 to 2. An index past the end gives null.
    EXPECT_EQ(tile.transform().GetChild(3), nullptr);
    // The result follows child order and skips Button, which does not carry the tag.
    const auto paths = tile.transform().ChildrenWithTag("Path");
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0], &a.transform());
    EXPECT_EQ(paths[1], &c.transform());
    ASSERT_NE(tile.transform().Find("Button/PriceString"), nullptr);
    EXPECT_EQ(tile.transform().Find("PriceString"), nullptr) << "a plain name looks at children";

    // The order a, Button, c becomes c, a, Button, so the ones in front move back by one.
    c.transform().SetSiblingIndex(0);
    EXPECT_EQ(tile.transform().GetChild(0), &c.transform());
    EXPECT_EQ(a.transform().GetSiblingIndex(), 1);

    a.transform().SetParent(nullptr);
    EXPECT_EQ(tile.transform().childCount(), 2);
}

TEST(Transforms, AnObjectCannotBecomeAChildOfItsOwnDescendant) {
    Harness harness;
    GameObject& top = GameObject::Create("top");
    GameObject& below = GameObject::Create("below", top.transform());
    // Going through with this would close a loop of parents. The call is refused, leaves top as a
    // root and logs one error.
    top.transform().SetParent(&below.transform());
    EXPECT_EQ(top.transform().parent(), nullptr);
    EXPECT_EQ(harness.log().Texts(LogLevel::Error).size(), 1u);
}

Vec3 DrawnPlace(const Transform& transform, float fraction) {
    // Column 3 of the matrix holds the translation, which is where the transform's origin is
    // drawn.
    return Vec3(transform.DrawnMatrix(fraction)[3]);
}

// Pictures between two game frames blend from the pose the latest frame began with: several
// changes in that frame count once, and a transform that stood still in it shows where it is.
TEST(DrawnPoses, BlendFromThePoseTheLatestFrameBeganWith) {
    Harness harness;
    Transform& moving = GameObject::Create("moving").transform();
    harness.Frames(1);
    moving.SetPosition({1, 0, 0});
    moving.SetPosition({4, 0, 0});
    ExpectNear(DrawnPlace(moving, 0), {0, 0, 0});
    // Halfway from 0 to 4. Blending from the first of the two changes would give 2.5 instead.
    ExpectNear(DrawnPlace(moving, 0.5f), {2, 0, 0});
    // At fraction 1 the result must equal the current matrix exactly, not just nearly.
    EXPECT_EQ(moving.DrawnMatrix(1), moving.localToWorldMatrix());

    harness.Frames(1);
    EXPECT_EQ(moving.DrawnMatrix(0.25f), moving.localToWorldMatrix())
        << "still since the frame before: nothing to blend";

    // Scale and rotation blend separately. At 0.5 the scale is 2, halfway from 1 to 3, and the
    // turn is 45 of the 90 degrees, so local +z becomes a vector of length 2 midway between +x and
    // +z. Its fourth component is 0, which leaves the position out.
    moving.SetLocalScale({3, 3, 3});
    moving.SetLocalEulerAngles({0, 90, 0});
    const Mat4 before = glm::translate(Mat4(1.0f), Vec3(4, 0, 0));
    for (int column = 0; column < 4; ++column) {
        ExpectNear(Vec3(moving.DrawnMatrix(0)[column]), Vec3(before[column]));
    }
    // Half the turn at half the growth.
    ExpectNear(Vec3(moving.DrawnMatrix(0.5f) * Vec4(0, 0, 1, 0)),
               Vec3(std::sqrt(0.5f), 0, std::sqrt(0.5f)) * 2.0f);
}

TEST(DrawnPoses, ANewObjectHasNoEarlierPoseToComeFrom) {
    Harness harness;
    harness.Frames(1);
    Transform& created = GameObject::Create("created").transform();
    created.SetPosition({5, 0, 0});
    // Even fraction 0 shows the current place. Blending from the origin would make a new object
    // appear to fly in.
    ExpectNear(DrawnPlace(created, 0), {5, 0, 0});
    harness.Frames(1);
    created.SetPosition({7, 0, 0});
    ExpectNear(DrawnPlace(created, 0), {5, 0, 0});  // from the next frame on it moves
}

// A child's drawn pose is its own blended under its parents' blended ones.
TEST(DrawnPoses, AChildTurnsWithItsParentsBlendedRotation) {
    Harness harness;
    Transform& hub = GameObject::Create("hub").transform();
    Transform& rim = GameObject::Create("rim", hub).transform();
    rim.SetLocalPosition({0, 0, 2});
    harness.Frames(1);
    hub.SetLocalEulerAngles({0, 90, 0});
    // Half the turn is 45 degrees, which puts the rim at 2 * sin 45 = 1.414 on both axes, still 2
    // from the hub. Blending its world positions would give (1, 0, 1) and cut across the circle.
    ExpectNear(DrawnPlace(rim, 0.5f), Vec3(std::sqrt(2.0f), 0, std::sqrt(2.0f)));
    ExpectNear(rim.DrawnRotation(0.5f) * kForward, Vec3(std::sqrt(0.5f), 0, std::sqrt(0.5f)));
    EXPECT_EQ(rim.DrawnRotation(1), rim.rotation());
    hub.MarkPlaced();  // a placed parent takes its children along
    // With no blend left on the hub, the full 90 degrees apply even at fraction 0.5, so the rim's
    // 2 along z lies along x.
    ExpectNear(DrawnPlace(rim, 0.5f), {2, 0, 0});
}

}  // namespace
}  // namespace lf
