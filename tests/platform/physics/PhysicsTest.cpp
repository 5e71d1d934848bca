/*
 * Runs small scenes in a headless engine and checks the physics layer over Bullet: collision and
 * trigger reports, raycasts, body motion, and colliders that are parked, moved or rescaled. Box()
 * builds the usual object, a box with a Recorder that writes every entry it hears into the
 * fixture's journal. Driver and Mover keep bodies moving on each fixed step, the harness advances
 * time, and the tests then read the journal, the transforms or a ray's distance. Gravity is off
 * unless a test turns it on, so distances follow from speed and time alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Mesh.h"
#include "platform/core/MeshHolder.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "support/Harness.h"

namespace lf {
namespace {

using testing::Harness;

// One report as its receiver heard it. Trigger entries leave impulse and contacts at their
// defaults.
struct Entry {
    std::string receiver;
    std::string other;
    Vec3 impulse{0, 0, 0};
    std::size_t contacts = 0;
};

struct Journal {
    std::vector<Entry> collisions;
    std::vector<Entry> triggers;
};

// Recorders share one journal, so a meeting where both sides listen leaves two entries, one for
// each receiver.
class Recorder : public Behaviour {
  public:
    explicit Recorder(Journal& journal) : journal_(journal) {}
    void OnCollisionEnter(const Collision& collision) override {
        journal_.collisions.push_back({gameObject().name(), collision.gameObject.name(),
                                       collision.impulse, collision.contacts.size()});
    }
    void OnTriggerEnter(Collider& other) override {
        journal_.triggers.push_back({gameObject().name(), other.gameObject().name()});
    }

  private:
    Journal& journal_;
};

// Sets its body's velocity on every physics step, as the player's vehicle does.
class Driver : public Behaviour {
  public:
    // Set again on each step, so a speed lost in a collision comes back on the next one.
    void FixedUpdate() override { GetComponent<Rigidbody>()->SetVelocity(velocity); }
    Vec3 velocity{0, 0, 0};
};

// Moves its kinematic body on every physics step, as the traffic cars do.
class Mover : public Behaviour {
  public:
    void FixedUpdate() override {
        Rigidbody& body = *GetComponent<Rigidbody>();
        // The step is measured from where the body is now, so a transform moved by a test becomes
        // the new starting point.
        body.MovePosition(body.position() + velocity * Time::fixedDeltaTime());
    }
    Vec3 velocity{0, 0, 0};
};

// Static and Trigger boxes are colliders without a Rigidbody; the other two have one.
enum class Kind { Static, Kinematic, Dynamic, Trigger };

class PhysicsTest : public ::testing::Test {
  protected:
    // Runs after the members are built, so the harness and the physics world already exist when
    // gravity is set.
    PhysicsTest() { Physics::SetGravity({0, 0, 0}); }

    // With the default size a box reaches half a unit from its position, so one at z = 5 has its
    // near face at 4.5. Many of the expected distances rest on this.
    GameObject& Box(const std::string& name, Vec3 position, Kind kind, Vec3 size = {1, 1, 1}) {
        GameObject& object = GameObject::Create(name);
        object.transform().SetPosition(position);
        if (kind == Kind::Kinematic || kind == Kind::Dynamic) {
            object.AddComponent<Rigidbody>().SetKinematic(kind == Kind::Kinematic);
        }
        auto& box = object.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(kind == Kind::Trigger);
        object.AddComponent<Recorder>(journal);
        return object;
    }

    // Declared before harness so that it is destroyed after it: the recorders hold a reference to
    // it for as long as they live.
    Journal journal;
    Harness harness;
    PhysicsWorld physics{harness.engine()};
};

// Turns a miss into -1, so a result below zero means no hit. By default the ray also hits triggers
// and has no limit on its length.
float Distance(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
               std::uint32_t layers = LayerMask::kDefaultRaycastLayers,
               QueryTriggers triggers = QueryTriggers::Collide) {
    RaycastHit hit;
    return Physics::Raycast(origin, direction, hit, maxDistance, layers, triggers) ? hit.distance
                                                                                   : -1.0f;
}

TEST_F(PhysicsTest, DrivenAndKinematicBodiesReportOneBeginWithTheImpulseOnEachSide) {
    // The facing sides are 5 units apart and close at 15 a second, so they meet after a third of a
    // second.
    Box("player", {0, 0, 0}, Kind::Dynamic).AddComponent<Driver>().velocity = {0, 0, 10};
    Box("car", {0, 0, 6}, Kind::Kinematic).AddComponent<Mover>().velocity = {0, 0, -5};

    harness.Seconds(1.5);

    // One entry for each side, although the driver keeps pressing for the rest of the time.
    ASSERT_EQ(journal.collisions.size(), 2u);
    for (const Entry& entry : journal.collisions) {
        // The impulse is the one that acted on the receiver. The player is pushed back along -z
        // and the car along +z, so the player's is negated to compare both as positive.
        const bool player = entry.receiver == "player";
        EXPECT_EQ(entry.other, player ? "car" : "player");
        EXPECT_GT(entry.contacts, 0u);
        // A unit mass closing at 15 units a second is stopped by about that much.
        const Vec3 push = entry.impulse * (player ? -1.0f : 1.0f);
        EXPECT_GT(push.z, 5.0f);
        EXPECT_LT(push.z, 40.0f);
        EXPECT_LT(std::abs(push.x) + std::abs(push.y), 0.1f * push.z);
    }
}

TEST_F(PhysicsTest, TriggersReportEachEntryOnBothSidesAndNothingWhileInside) {
    // The coin spans z = 4 to 6. The player's front starts at 0.5 and reaches it after 0.35
    // seconds.
    Box("coin", {0, 0, 5}, Kind::Trigger, {2, 2, 2});
    GameObject& player = Box("player", {0, 0, 0}, Kind::Dynamic);
    Driver& driver = player.AddComponent<Driver>();
    driver.velocity = {0, 0, 10};

    harness.Seconds(0.5);  // now at z = 5, inside
    driver.velocity = {0, 0, 0};
    // A whole second at rest inside must add nothing to the first two entries.
    harness.Seconds(1.0);
    ASSERT_EQ(journal.triggers.size(), 2u);
    // Which side is told first is not fixed, so the test looks up the order before it checks the
    // pair.
    const bool coinFirst = journal.triggers[0].receiver == "coin";
    EXPECT_EQ(journal.triggers[coinFirst ? 0 : 1].other, "player");
    EXPECT_EQ(journal.triggers[coinFirst ? 1 : 0].receiver, "player");
    EXPECT_EQ(journal.triggers[coinFirst ? 1 : 0].other, "coin");
    EXPECT_TRUE(journal.collisions.empty());

    player.transform().SetPosition({0, 0, -2});  // a teleport out, then in again
    // Time for the world to notice that the two have parted. Leaving writes nothing to the
    // journal, so the count stays at two.
    harness.Frames(2);
    EXPECT_EQ(journal.triggers.size(), 2u);
    driver.velocity = {0, 0, 10};
    // From z = -2 at 10 units a second the player is back at 5, inside the coin, for a second pair
    // of entries.
    harness.Seconds(0.7);
    EXPECT_EQ(journal.triggers.size(), 4u);
}

struct RayCase {
    const char* name;
    float maxDistance;
    std::uint32_t layers;
    QueryTriggers triggers;
    float expected;  // -1: no hit
};

class RaycastTest : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastTest, RespectsDistanceLayersAndTriggers) {
    const int far = LayerMask::Define("Far");
    Box("ignored", {0, 0, 1}, Kind::Static).SetLayer(LayerMask::kIgnoreRaycast);
    Box("trigger", {0, 0, 3}, Kind::Trigger);
    Box("near", {0, 0, 5}, Kind::Static);
    Box("far", {0, 0, 10}, Kind::Static).SetLayer(far);
    const RayCase& c = GetParam();
    // A case cannot name the mask of "Far", because the layer is defined only when the test runs.
    // Zero in the table stands for it.
    const std::uint32_t layers = c.layers == 0 ? LayerMask::GetMask({"Far"}) : c.layers;
    // The direction is two units long, yet the expected distances are in world units, so its
    // length must not scale the result. The near faces are at 2.5 for the trigger, 4.5 for the
    // near box and 9.5 for the far one.
    EXPECT_NEAR(Distance({0, 0, 0}, {0, 0, 2}, c.maxDistance, layers, c.triggers), c.expected,
                1e-3f);
}

// A layer's mask is the bit at its index.
constexpr std::uint32_t kOnlyIgnoreRaycast = 1u << LayerMask::kIgnoreRaycast;

// 4.4 stops just short of the solid face at 4.5. The last case asks for the layer that the default
// mask leaves out and finds the box at z = 1, whose face is at 0.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastTest,
    ::testing::Values(RayCase{"TriggersAreHitByDefault", kInfinity,
                              LayerMask::kDefaultRaycastLayers, QueryTriggers::Collide, 2.5f},
                      RayCase{"SkippingTriggers", kInfinity, LayerMask::kDefaultRaycastLayers,
                              QueryTriggers::Ignore, 4.5f},
                      RayCase{"ShortOfTheFirstSolid", 4.4f, LayerMask::kDefaultRaycastLayers,
                              QueryTriggers::Ignore, -1.0f},
                      RayCase{"OnlyTheFarLayer", kInfinity, 0, QueryTriggers::Collide, 9.5f},
                      RayCase{"IgnoreRaycastWhenAsked", kInfinity, kOnlyIgnoreRaycast,
                              QueryTriggers::Collide, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// Traffic looks ahead from inside its own box, which sits below the car's origin.
TEST_F(PhysicsTest, ARayFromInsideACarsBoxSeesTheCarAndObstacleAheadButNotItsOwnBox) {
    // With its centre lowered by 0.2 the box spans y = 0 to 1.6, so the eye at y = 1.5 lies inside
    // it.
    GameObject& car = Box("car", {0, 1, 0}, Kind::Kinematic, {2.2f, 1.6f, 4.4f});
    car.GetComponent<BoxCollider>()->SetCenter({0, -0.2f, 0});
    car.transform().SetRotation(AngleAxis(15, kUp));
    car.AddComponent<Mover>().velocity = {0, 0, 5};
    Box("coin", {0, 1.5f, 6}, Kind::Trigger);
    Box("obstacle", {0, 1, 10}, Kind::Kinematic, {2, 2, 2});
    // Half a second at 5 units a second brings the car to about z = 2.5. The distances below are
    // taken from the eye's real position, so they do not depend on the exact step count.
    harness.Seconds(0.5);
    const Vec3 eye = car.transform().position() + Vec3(0, 0.5f, 0);
    // The obstacle is 2 units deep and stands at z = 10, so its near face is at 9.
    const float toObstacle = 9 - eye.z;

    EXPECT_NEAR(
        Distance(eye, {0, 0, 1}, 15, LayerMask::kDefaultRaycastLayers, QueryTriggers::Ignore),
        toObstacle, 1e-3f);
    // With triggers included the coin comes first: it stands at z = 6, with its near face at 5.5.
    EXPECT_NEAR(Distance(eye, {0, 0, 1}, 15), 5.5f - eye.z, 1e-3f);
    // Ending 0.1 short of the obstacle, the ray finds nothing, so the box around the eye is not
    // reported either.
    EXPECT_LT(Distance(eye, {0, 0, 1}, toObstacle - 0.1f, LayerMask::kDefaultRaycastLayers,
                       QueryTriggers::Ignore),
              0.0f);
    // A look to the side leaves through the wall of the car's own box, and that must not count as
    // a hit.
    EXPECT_LT(Distance(eye, {1, 0, 0}, 4), 0.0f);

    // Its box is 4.4 long, so the near face is 7 - 2.2 = 4.8 from the eye.
    GameObject& ahead = Box("ahead", {0, 1, eye.z + 7}, Kind::Kinematic, {2.2f, 1.6f, 4.4f});
    ahead.GetComponent<BoxCollider>()->SetCenter({0, -0.2f, 0});
    EXPECT_NEAR(
        Distance(eye, {0, 0, 1}, 15, LayerMask::kDefaultRaycastLayers, QueryTriggers::Ignore), 4.8f,
        1e-3f);
    // Seen from behind, the car's box is hit like any other.
    EXPECT_GT(Distance(eye - Vec3(0, 0, 8), {0, 0, 1}, 15), 0.0f);
}

// Enough boxes, resting and moving, that both broadphase trees are deep: a ray with a hit to
// fill in gets the nearest one whichever tree or branch holds it, and a yes-or-no ray agrees.
TEST_F(PhysicsTest, ARayThroughACrowdedRoadFindsTheNearestBoxInEitherTree) {
    for (int row = 1; row <= 40; ++row) {
        const float z = 5.0f * static_cast<float>(row);
        for (const float x : {-4.0f, 0.0f, 4.0f}) {
            // The lanes are at even x, so the row alone decides: even rows are static and odd ones
            // kinematic. Neighbouring rows are thus of different kinds.
            const Kind kind = (row + static_cast<int>(x)) % 2 == 0 ? Kind::Static : Kind::Kinematic;
            Box("box", {x, 0, z}, kind);
        }
        // Coins halfway between the rows would be nearer than the next box on many rays, so a ray
        // that wrongly counts triggers shows up at once.
        Box("coin", {0, 0, z + 2.5f}, Kind::Trigger);
    }
    harness.Seconds(0.1);

    struct Cast {
        Vec3 origin;
        Vec3 direction;
        float maxDistance;
        float expected;  // below zero: no hit
    };
    const float diagonal = std::sqrt(2.0f);
    // From z = 12 the next row is at 15 with its face at 14.5, so 2.5 away. From z = 101 the face
    // is at 104.5: a limit of 3.4 misses it and 3.6 hits it at 3.5. The diagonal from (-3, 2.5)
    // covers 2.5 units in x and in z before it meets the box at z = 5, hence 2.5 times the root of
    // two.
    const Cast casts[] = {
        {{0, 0, 0}, {0, 0, 1}, 15, 4.5f},     {{0, 0, 12}, {0, 0, 1}, 15, 2.5f},
        {{0, 0, 196}, {0, 0, -1}, 15, 0.5f},  {{4, 0, 101}, {0, 0, 1}, 3.4f, -1},
        {{4, 0, 101}, {0, 0, 1}, 3.6f, 3.5f}, {{-8, 0, 150}, {1, 0, 0}, 20, 3.5f},
        {{0, 3, 150}, {0, -1, 0}, 5, 2.5f},   {{-3, 0, 2.5f}, {1, 0, 1}, 15, 2.5f * diagonal},
        {{1.5f, 0, 0}, {1, 0, 1}, 15, -1},    {{0, 0, 300}, {0, 0, 1}, 50, -1},
    };
    for (const Cast& cast : casts) {
        SCOPED_TRACE(::testing::Message()
                     << "from " << cast.origin.x << ", " << cast.origin.y << ", " << cast.origin.z);
        const float distance = Distance(cast.origin, cast.direction, cast.maxDistance,
                                        LayerMask::kDefaultRaycastLayers, QueryTriggers::Ignore);
        if (cast.expected < 0) {
            EXPECT_LT(distance, 0.0f);
        } else {
            EXPECT_NEAR(distance, cast.expected, 1e-3f);
        }
        // The form without a hit to fill in must give the same answer as the one that looks for
        // the nearest.
        EXPECT_EQ(Physics::Raycast(cast.origin, cast.direction, cast.maxDistance,
                                   LayerMask::kDefaultRaycastLayers, QueryTriggers::Ignore),
                  cast.expected >= 0);
    }
}

// A box that slid on through a trigger and stopped just past it has left it: coming back is a
// new entry. (Bullet keeps the last point of such a touch, which only looks deeper as the
// boxes part along its normal, for as long as the pair lasts.)
TEST_F(PhysicsTest, ABoxThatSlidThroughATriggerAndComesBackEntersAgain) {
    Box("gate", {0, 0, 4}, Kind::Trigger);
    GameObject& car = Box("car", {0, 0, 0}, Kind::Kinematic);
    Mover& mover = car.AddComponent<Mover>();
    // 0.62 seconds at 10 units a second is 6.2 units. The car goes from 0 to 6.2, back to 0 and
    // out again, crossing the gate at 4 three times.
    for (const float speed : {10.0f, -10.0f, 10.0f}) {
        mover.velocity = {0, 0, speed};
        harness.Seconds(0.62);  // from one side, 1.2 units clear of the gate, to the other
    }
    std::size_t gateEntries = 0;
    // Counts the gate's side alone, as the car's recorder reports the same entries again.
    for (const Entry& entry : journal.triggers) gateEntries += entry.receiver == "gate";
    EXPECT_EQ(gateEntries, 3u);
}

// A kinematic body's move gives it the velocity that pushes what it meets, turned or not.
TEST_F(PhysicsTest, AKinematicBodyTakesTheVelocityOfItsMoves) {
    GameObject& straight = Box("straight", {0, 0, 0}, Kind::Kinematic);
    straight.AddComponent<Mover>().velocity = {0, 0, 5};
    GameObject& turned = Box("turned", {5, 0, 0}, Kind::Kinematic);
    // Half a turn makes the car's own forward point along -z. The velocity is expected in world
    // space, so it must be -5 there and not be turned with the body.
    turned.transform().SetRotation(AngleAxis(180, kUp));
    turned.AddComponent<Mover>().velocity = {0, 0, -5};
    harness.Frames(3);
    for (const GameObject* car : {&straight, &turned}) {
        const Rigidbody& body = *car->GetComponent<Rigidbody>();
        const float along = car == &straight ? 5.0f : -5.0f;
        EXPECT_NEAR(body.velocity().z, along, 1e-3f) << car->name();
        EXPECT_NEAR(glm::length(body.velocity() - Vec3(0, 0, along)), 0.0f, 1e-3f);
        // A constant rotation, even half a turn, must not be read as spin.
        EXPECT_NEAR(glm::length(body.angularVelocity()), 0.0f, 1e-3f) << car->name();
    }
}

// Far down the road, Bullet's ray against a turned box can report a hit a tenth of a unit
// outside it, and a moving car's box in the broadphase is stretched along its way. A case met
// on the road: the side look of a car close behind another that ends its lane change's tilt.
TEST_F(PhysicsTest, ASideRayPassingJustBehindATurnedCarFarDownTheRoadMissesIt) {
    // Hexadecimal floats give the exact bits, since the case depends on rounding this far from the
    // origin. The car ends near z = 1117.66 and the look passes at 1115.30. Its box reaches 2.2
    // back, or about 2.26 with the slight turn, so the nearest corner is some 0.1 ahead of the
    // ray.
    const float carZ = 0x1.176a8p+10f;
    const float lookZ = 0x1.16d33p+10f;
    GameObject& car = Box("car", {-4, 1, carZ + 2}, Kind::Kinematic, {2.2f, 1.6f, 4.4f});
    car.GetComponent<BoxCollider>()->SetCenter({0, -0.2f, 0});
    car.transform().SetRotation(Quat(0x1.ffc8bp-1f, 0, 0x1.dbef86p-6f, 0));
    harness.Frames(1);
    // Halves are exact in binary, so the last pass runs with ahead at exactly 0. A frame after
    // each move lets the body travel there step by step, as it would on the road.
    for (float ahead = 1.5f; ahead >= 0; ahead -= 0.5f) {  // it comes closer
        car.transform().SetPosition({-4, 1, carZ + ahead});
        harness.Frames(1);
    }
    EXPECT_LT(Distance({-4, 1.5f, lookZ}, {1, 0, 0}, 4), 0.0f);
    // 0.3 further on the ray runs at about 1115.60, past the rear corner and into the box.
    EXPECT_GT(Distance({0, 1.5f, lookZ + 0.3f}, {-1, 0, 0}, 4), 0.0f)
        << "a little further on, the same look sees it";
}

// Pairs where nobody listens are not tested; whoever listens, on either side, still hears.
TEST_F(PhysicsTest, ATriggerEntryReachesTheOneSideThatListens) {
    // Two pairs cross at the same time. The coin has a recorder and the car does not; neither deaf
    // nor other has one.
    GameObject& coin = Box("coin", {0, 0, 4}, Kind::Trigger);
    GameObject& car = GameObject::Create("car");
    car.AddComponent<Rigidbody>().SetKinematic(true);
    car.AddComponent<Mover>().velocity = {0, 0, 10};
    // The collider sits on a child without a Rigidbody and moves with the body of its parent.
    GameObject& shell = GameObject::Create("shell", car.transform());
    shell.AddComponent<BoxCollider>();
    GameObject& deaf = GameObject::Create("deaf");
    deaf.transform().SetPosition({3, 0, 4});
    deaf.AddComponent<BoxCollider>().SetTrigger(true);
    GameObject& other = GameObject::Create("other");
    other.transform().SetPosition({3, 0, 0});
    other.AddComponent<Rigidbody>().SetKinematic(true);
    other.AddComponent<Mover>().velocity = {0, 0, 10};
    other.AddComponent<BoxCollider>();
    // Six units of travel take both cars right through the triggers at z = 4.
    harness.Seconds(0.6);
    ASSERT_EQ(journal.triggers.size(), 1u);
    EXPECT_EQ(journal.triggers[0].receiver, coin.name());
    // The other side is named by the object that holds the collider, not by the one that holds the
    // body.
    EXPECT_EQ(journal.triggers[0].other, "shell");

    car.GetComponent<Mover>()->velocity = {0, 0, -10};
    // Added while the car is clear of the coin, so the way back gives two more entries. The car
    // hears for its child's collider, which shows that reports also go to the object with the
    // body.
    car.AddComponent<Recorder>(journal);
    harness.Seconds(1.0);
    ASSERT_EQ(journal.triggers.size(), 3u);
    const bool carHeard =
        journal.triggers[1].receiver == "car" || journal.triggers[2].receiver == "car";
    EXPECT_TRUE(carHeard);
}

TEST_F(PhysicsTest, LocksHoldUntilFreed) {
    Physics::SetGravity({0, -40, 0});
    GameObject& object = Box("body", {0, 5, 0}, Kind::Dynamic);
    Rigidbody& body = *object.GetComponent<Rigidbody>();
    body.SetConstraints(MotionLocks::FreezePositionY | MotionLocks::FreezeRotation);
    body.SetVelocity({3, 5, 0});
    // The lock acts as soon as the velocity is set: the 5 along y is gone before any step runs.
    EXPECT_EQ(body.velocity(), Vec3(3, 0, 0));
    body.AddTorque({0, 50, 0}, ForceKind::Impulse);
    // Pushes along locked directions must be dropped, not saved. If this one were kept, the body
    // would fly up once it is freed.
    body.AddForce({0, 100, 0}, ForceKind::Impulse);
    harness.Seconds(1.0);
    EXPECT_NEAR(object.transform().position().y, 5.0f, 1e-4f);
    // Free along x, it covers about 3 units in the second at its speed of 3.
    EXPECT_GT(object.transform().position().x, 2.5f);
    EXPECT_LT(Angle(object.transform().rotation(), IdentityRotation()), 1e-3f);

    body.SetConstraints(MotionLocks::None);
    body.AddTorque({0, 50, 0}, ForceKind::Impulse);
    harness.Seconds(0.5);
    // Half a second of falling at 40 takes it down by about 5 units, from 5 to near 0.
    EXPECT_LT(object.transform().position().y, 2.0f);
    EXPECT_GT(Angle(object.transform().rotation(), IdentityRotation()), 10.0f);
}

TEST_F(PhysicsTest, SpinStaysWithinTheAngularVelocityLimit) {
    Rigidbody& body = *Box("body", {0, 0, 0}, Kind::Dynamic).GetComponent<Rigidbody>();
    body.SetMaxAngularVelocity(25);
    // This vector is about 43.3 long, so the whole of it has to be scaled down to 25; each part
    // taken alone would pass.
    body.SetAngularVelocity({25, -25, 25});
    harness.Frames(1);
    EXPECT_NEAR(glm::length(body.angularVelocity()), 25.0f, 1e-3f);
    for (int i = 0; i < 10; ++i) {
        // The torque goes on pushing along one axis, so the limit has to be applied again after
        // every step.
        body.AddTorque({-5000, 0, 0});
        harness.Frames(1);
        EXPECT_LE(glm::length(body.angularVelocity()), 25.0f + 1e-3f);
    }
}

TEST_F(PhysicsTest, AParkedBodyNeitherCollidesNorIsHitUntilReused) {
    GameObject& player = Box("player", {0, 0, 0}, Kind::Dynamic);
    player.AddComponent<Driver>().velocity = {0, 0, 10};
    GameObject& car = Box("car", {0, 0, 5}, Kind::Kinematic);
    car.SetActive(false);

    // Asked before any frame has run: switching an object off takes it out of ray queries at once.
    EXPECT_FALSE(Physics::Raycast({3, 0, 5}, {-1, 0, 0}, 5));
    harness.Seconds(1.0);
    // Nothing stops the player, so it passes the car's place at 5 and ends near 10.
    EXPECT_GT(player.transform().position().z, 9.0f);
    EXPECT_TRUE(journal.collisions.empty());

    player.transform().SetPosition({0, 0, 0});
    car.SetActive(true);
    // Switching it on works at once too. The side face is half a unit from the centre, so 3 - 0.5
    // = 2.5.
    EXPECT_NEAR(Distance({3, 0, 5}, {-1, 0, 0}, 5), 2.5f, 1e-3f);
    harness.Seconds(1.0);
    EXPECT_EQ(journal.collisions.size(), 2u);
    // This time the car holds the player back, so its centre stays short of the car's.
    EXPECT_LT(player.transform().position().z, 5.0f);
}

// What a meeting of a driven body with a target showed: the target's entries and its ray hit.
struct Meeting {
    std::size_t collisions = 0;
    std::size_t triggers = 0;
    float impulse = 0;
    float rayDistance = -1;
};

// A target and what is driven at it. The kind of both decides whether the meeting is a trigger
// entry, a collision or nothing.
struct PoolCase {
    const char* name;
    Kind target;
    Kind driver;
    std::size_t entries;  // each side of a meeting reports it once
};

// Meet() measures the same encounter for a new object and for one out of a pool, so the two
// results can be compared number by number.
class PooledObjectTest : public PhysicsTest, public ::testing::WithParamInterface<PoolCase> {
  protected:
    // A driver from z = 0 meets the target standing at z = 5.
    Meeting Meet(GameObject& target) {
        // Clears what an earlier meeting left, which would otherwise be counted again.
        journal = {};
        const Kind kind = GetParam().driver;
        GameObject& driver = Box("driver", {0, 0, 0}, kind);
        if (kind == Kind::Kinematic) {
            driver.AddComponent<Mover>().velocity = {0, 0, 10};
        } else {
            driver.AddComponent<Driver>().velocity = {0, 0, 10};
        }
        Meeting seen;
        // Taken from the side before time runs, while the driver is still at z = 0 and out of the
        // ray's way.
        seen.rayDistance = Distance({3, 0, 5}, {-1, 0, 0}, 5);
        harness.Seconds(1.0);
        for (const Entry& entry : journal.collisions) {
            // The driver has a recorder as well, so the target's entries are picked out by name.
            if (entry.receiver == target.name()) ++seen.collisions, seen.impulse += entry.impulse.z;
        }
        for (const Entry& entry : journal.triggers)
            seen.triggers += entry.receiver == target.name();
        // Removed at once, so the next meeting starts with the target alone.
        DestroyImmediate(driver);
        return seen;
    }
};

TEST_P(PooledObjectTest, ComesBackFromThePoolBehavingAsAFreshOne) {
    const PoolCase& c = GetParam();
    GameObject& fresh = Box("fresh", {0, 0, 5}, c.target);
    const Meeting first = Meet(fresh);
    EXPECT_EQ(first.collisions + first.triggers, c.entries);
    EXPECT_NEAR(first.rayDistance, 2.5f, 1e-3f);
    // The pooled object will stand in the same place, so the fresh one has to be gone first.
    DestroyImmediate(fresh);

    // Parked and brought back twice, the second time after a move while parked.
    GameObject& pooled = Box("pooled", {0, 0, 40}, c.target);
    harness.Frames(2);
    // Round 0 parks and returns the object in place. Round 1 moves it from z = 40 to 5 while it is
    // parked, so coming back must use the new pose and not the one it was parked with.
    for (int round = 0; round < 2; ++round) {
        pooled.SetActive(false);
        EXPECT_FALSE(Physics::Raycast({3, 0, 40}, {-1, 0, 0}, 5));
        harness.Frames(2);
        if (round == 1) pooled.transform().SetPosition({0, 0, 5});
        pooled.SetActive(true);
        harness.Frames(1);
    }
    const Meeting again = Meet(pooled);
    EXPECT_EQ(again.collisions, first.collisions);
    EXPECT_EQ(again.triggers, first.triggers);
    // Two impulses may differ by 5 percent; the small constant keeps the comparison usable when
    // both are zero, as for triggers.
    EXPECT_NEAR(again.impulse, first.impulse, 1e-3f + 0.05f * std::abs(first.impulse));
    EXPECT_NEAR(again.rayDistance, first.rayDistance, 1e-4f);
}

// The last two kinematic cases differ in the target: a trigger reports a kinematic body that
// enters it, but a static box and a kinematic body do not collide, so no entries are expected.
INSTANTIATE_TEST_SUITE_P(
    Cases, PooledObjectTest,
    ::testing::Values(PoolCase{"TriggerEnteredByADrivenBody", Kind::Trigger, Kind::Dynamic, 1},
                      PoolCase{"TriggerEnteredByAKinematicBody", Kind::Trigger, Kind::Kinematic, 1},
                      PoolCase{"StaticBoxHitByADrivenBody", Kind::Static, Kind::Dynamic, 1},
                      PoolCase{"KinematicBodyHitByADrivenBody", Kind::Kinematic, Kind::Dynamic, 1},
                      PoolCase{"StaticBoxPassedByAKinematicBody", Kind::Static, Kind::Kinematic,
                               0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ATriggerParkedWhileTouchedReportsAFreshEntryWhenItComesBack) {
    GameObject& coin = Box("coin", {0, 0, 0}, Kind::Trigger, {2, 2, 2});
    Box("player", {0, 0, 0}, Kind::Dynamic);
    harness.Frames(3);
    // The player stands in the middle of the coin from the start, so the first overlap alone gives
    // one entry for each side.
    ASSERT_EQ(journal.triggers.size(), 2u);

    coin.SetActive(false);
    harness.Frames(2);
    // Neither object has moved. Parking must forget the old touch, or coming back would look like
    // staying inside and add nothing.
    coin.SetActive(true);
    harness.Frames(3);
    EXPECT_EQ(journal.triggers.size(), 4u);
}

TEST_F(PhysicsTest, CollidersOfOneMeshOrSizeAtDifferentScalesKeepTheirOwnSizes) {
    auto cube = std::make_shared<Mesh>();
    for (float x : {-0.5f, 0.5f}) {
        for (float y : {-0.5f, 0.5f}) {
            for (float z : {-0.5f, 0.5f}) cube->positions.push_back({x, y, z});
        }
    }
    // The same mesh and the same default box size occur at scales 1 and 3, so a shape kept by mesh
    // or size alone would give one of them the wrong extent.
    const struct {
        float x;
        float scale;
        bool mesh;
    } placed[] = {{0, 1, true}, {10, 3, true}, {20, 1, true}, {30, 1, false}, {40, 3, false}};
    MeshCollider* first = nullptr;
    for (const auto& p : placed) {
        GameObject& object = GameObject::Create("piece");
        object.transform().SetPosition({p.x, 0, 0});
        object.transform().SetLocalScale(Vec3(p.scale));
        if (p.mesh) {
            MeshCollider& collider = object.AddComponent<MeshCollider>();
            collider.SetSharedMesh(cube);
            if (!first) first = &collider;
        } else {
            object.AddComponent<BoxCollider>();
        }
    }
    // The top face is half the scale above the centre: at scale 3 a ray from 10 above travels 10 -
    // 1.5 = 8.5.
    for (const auto& p : placed) {
        // Bullet's hull keeps a small margin outside the points.
        EXPECT_NEAR(Distance({p.x, 10, 0}, {0, -1, 0}), 10.0f - 0.5f * p.scale,
                    p.mesh ? 0.05f : 1e-3f)
            << "at x = " << p.x;
    }

    // Another mesh for the first: its own hull, while the others keep the one they share.
    auto big = std::make_shared<Mesh>(*cube);
    // The copy reaches 2 units from its centre instead of 0.5, so the ray to the first piece gets
    // 8, while the piece at x = 20 must stay at 9.5.
    for (Vec3& position : big->positions) position *= 4.0f;
    first->SetSharedMesh(big);
    EXPECT_NEAR(Distance({0, 10, 0}, {0, -1, 0}), 8.0f, 0.05f);
    EXPECT_NEAR(Distance({20, 10, 0}, {0, -1, 0}), 9.5f, 0.05f);
}

// The slab has no Rigidbody, and it is the parent's transform that moves.
TEST_F(PhysicsTest, AStaticColliderMovedWithItsParentIsHitAtItsNewPlace) {
    GameObject& tile = GameObject::Create("tile");
    GameObject& slab = GameObject::Create("slab", tile.transform());
    slab.AddComponent<BoxCollider>().SetSize({10, 1, 10});
    EXPECT_NEAR(Distance({0, 5, 0}, {0, -1, 0}), 4.5f, 1e-3f);

    tile.transform().SetPosition({0, 0, 20});
    // No frame has run since the move, so queries have to pick up the new place themselves: the
    // old one is empty and the new one is hit.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}));
    EXPECT_NEAR(Distance({0, 5, 20}, {0, -1, 0}), 4.5f, 1e-3f);
    // A frame must not put the collider back or shift it a second time.
    harness.Frames(1);
    EXPECT_NEAR(Distance({0, 5, 20}, {0, -1, 0}), 4.5f, 1e-3f);
}

TEST_F(PhysicsTest, ABodyOfChildCollidersFallsOntoTheGroundAndWritesItsPoseBack) {
    Physics::SetGravity({0, -40, 0});
    GameObject::Create("ground").AddComponent<BoxCollider>().SetSize({20, 1, 20});
    GameObject& body = GameObject::Create("body");
    body.transform().SetPosition({0, 5, 0});
    body.AddComponent<Rigidbody>().SetConstraints(MotionLocks::FreezeRotation);
    // The body has no collider of its own; these two spheres, one unit below it, carry it. With
    // rotation locked it stands on the two without tipping over.
    for (float x : {-1.0f, 1.0f}) {
        GameObject& wheel = GameObject::Create("wheel", body.transform());
        wheel.transform().SetLocalPosition({x, -1, 0});
        wheel.AddComponent<SphereCollider>().SetRadius(0.5f);
    }
    // Long enough for the drop of about 3 units to end and the body to come to rest.
    harness.Seconds(2.0);
    // The ground's top is at 0.5; the wheels' centres sit half a unit above it.
    EXPECT_NEAR(body.transform().position().y, 2.0f, 0.05f);
    // Both spheres are centred at y = -1 in the body's space, and the centre of mass follows them.
    EXPECT_NEAR(body.GetComponent<Rigidbody>()->centerOfMass().y, -1.0f, 1e-4f);
}

TEST_F(PhysicsTest, AMeshColliderIsTheHullOfItsFiltersMeshScaledWithItsObject) {
    auto mesh = std::make_shared<Mesh>();
    for (float x : {-1.0f, 1.0f}) {
        for (float y : {-1.0f, 1.0f}) {
            for (float z : {-1.0f, 1.0f}) mesh->positions.push_back({x, y, z});
        }
    }
    GameObject& rock = GameObject::Create("rock");
    rock.transform().SetLocalScale({1, 2, 1});
    rock.AddComponent<MeshHolder>(mesh);
    // No mesh is set here, so the collider takes the holder's. Scaled by 2 along y, its top is at
    // 2 and the ray from 5 travels 3.
    rock.AddComponent<MeshCollider>();
    // Bullet's hull keeps a small margin outside the points.
    EXPECT_NEAR(Distance({0, 5, 0}, {0, -1, 0}), 3.0f, 0.05f);
    // x is not scaled, so the hull ends near 1 and a ray at 1.2 passes beside it.
    EXPECT_FALSE(Physics::Raycast({1.2f, 5, 0}, {0, -1, 0}));
}

struct PreparedCase {
    const char* name;
    bool fromFilter;  // a mesh collider that takes its filter's mesh when enabled; else a box
    float parkedScale;
    float placedScale;
    float distance;  // down from 5 above the object's centre
};

// GoogleTest finds this overload by the argument's type and prints a case by its name instead of
// its raw bytes.
void PrintTo(const PreparedCase& c, std::ostream* out) {
    *out << c.name;
}

class PreparedShapeTest : public PhysicsTest, public ::testing::WithParamInterface<PreparedCase> {};

TEST_P(PreparedShapeTest, AShapeMadeWhileParkedFitsTheColliderWhereItIsPlaced) {
    const PreparedCase& c = GetParam();
    GameObject& pool = GameObject::Create("pool");
    pool.transform().SetLocalScale(Vec3(c.parkedScale));
    GameObject& item = GameObject::Create("item", pool.transform());
    // Switched off before a collider is added, so the collider is not enabled until the item is
    // placed.
    item.SetActive(false);
    if (c.fromFilter) {
        auto cube = std::make_shared<Mesh>();
        for (float x : {-1.0f, 1.0f}) {
            for (float y : {-1.0f, 1.0f}) {
                for (float z : {-1.0f, 1.0f}) cube->positions.push_back({x, y, z});
            }
        }
        item.AddComponent<MeshHolder>(cube);
        item.AddComponent<MeshCollider>();
    } else {
        item.AddComponent<BoxCollider>().SetSize({2, 2, 2});
    }
    // Prepares the shapes under the pool while the item is parked at parkedScale. This must not
    // put anything into the world yet, as the ray below shows.
    Physics::PrepareShapes(pool);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0})) << "a parked collider is not placed";

    // The scale may change between preparing and placing. The collider has to fit the scale it is
    // enabled at, not the one its shape was prepared for.
    pool.transform().SetLocalScale(Vec3(c.placedScale));
    item.SetActive(true);
    // Bullet's shapes keep a small margin outside.
    EXPECT_NEAR(Distance({0, 5, 0}, {0, -1, 0}), c.distance, 0.05f);
}

// The box and the cube both reach 1 unit from their centre, so at scale 1 the ray from 5 travels
// 4, and at scale 2 it travels 3.
INSTANTIATE_TEST_SUITE_P(Cases, PreparedShapeTest,
                         ::testing::Values(PreparedCase{"BoxPlacedAsParked", false, 1, 1, 4},
                                           PreparedCase{"BoxPlacedAtAnotherScale", false, 2, 1, 4},
                                           PreparedCase{"MeshOfTheFilterTakenWhenEnabled", true, 1,
                                                        1, 4},
                                           PreparedCase{"MeshPlacedAtAnotherScale", true, 1, 2, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Changes the world from inside a report: it destroys the object it met and then switches itself
// off, while other contacts of the same step may still be waiting.
class Remover : public Behaviour {
  public:
    void OnTriggerEnter(Collider& other) override {
        ++entries;
        DestroyImmediate(other.gameObject());
        gameObject().SetActive(false);
    }
    int entries = 0;
};

TEST_F(PhysicsTest, HandlersMayDestroyAndDeactivateWhileContactsAreReported) {
    GameObject& player = Box("player", {0, 0, 0}, Kind::Dynamic);
    Remover& remover = player.AddComponent<Remover>();
    // A Ref turns false once its object is destroyed, so these can be asked after the frames
    // without touching a dead object.
    const Ref<GameObject> first = Box("first", {0, 0, 0.3f}, Kind::Trigger);
    const Ref<GameObject> second = Box("second", {0, 0, -0.3f}, Kind::Trigger);
    const Ref<GameObject> doomed = Box("doomed", {0.3f, 0, 0}, Kind::Trigger);
    // Marked before any frame has run, so it has to be gone without ever getting a report,
    // although it overlaps the player.
    Destroy(*doomed);

    harness.Frames(2);
    // After the first entry the player is inactive, so the second trigger it overlaps must not be
    // reported to it.
    EXPECT_EQ(remover.entries, 1);
    EXPECT_FALSE(player.activeSelf());
    EXPECT_FALSE(doomed);
    // Exactly one of the two was destroyed; which one depends on the order of the contacts, and
    // the test leaves that open.
    EXPECT_NE(static_cast<bool>(first), static_cast<bool>(second));
    for (const Entry& entry : journal.triggers) EXPECT_NE(entry.receiver, "doomed");
}

}  // namespace
}  // namespace lf
