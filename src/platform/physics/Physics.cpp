#include "platform/physics/Physics.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <compare>
#include <map>
#include <set>
#include <tuple>

#include "platform/core/GameObject.h"
#include "platform/core/Mesh.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/BulletMemory.h"
#include "platform/physics/BulletState.h"
#include "platform/physics/Collision.h"

namespace lf {

namespace {

// Bullet rays need an end; nothing in the game lies this far away.
constexpr float kLongestRay = 1e5f;
// Shapes kept for colliders to come before the unused ones are forgotten.
constexpr std::size_t kShapesBeforeSweep = 64;
// Contacts a busy road has at once: the lists for them are made this long from the start.
constexpr int kContactsAtStart = 256;
constexpr int kContactsInPool = 1024;
// Room from the start for a ray's walk down the broadphase trees of a busy road.
constexpr std::size_t kRayStackAtStart = 128;

// Rebuild and AddStandalone set this pointer before the object enters the world, because the pair
// filter may read it during the adding itself.
PhysicsObject* EntryOf(const btCollisionObject* object) {
    return static_cast<PhysicsObject*>(object->getUserPointer());
}

// Which pairs Bullet may test at all. As in the engines the game was written for: two
// objects without a body never meet, solid kinematic bodies meet only dynamic ones, a
// trigger meets anything that has a body, and a body never meets its own colliders.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        const int both = a->m_collisionFilterGroup | b->m_collisionFilterGroup;
        // Joining the groups asks whether either side has a bit. A static collider (0) and a
        // kinematic body (1) give 1, with neither kTrigger nor kDynamic, so they are refused; a
        // static collider and a dynamic body (3) give 3 and go on. A static trigger (4) and a
        // static collider give 4, which lacks kHasBody.
        if (!(both & kHasBody) || !(both & (kTrigger | kDynamic))) return false;
        const PhysicsObject* first = EntryOf(static_cast<btCollisionObject*>(a->m_clientObject));
        const PhysicsObject* second = EntryOf(static_cast<btCollisionObject*>(b->m_clientObject));
        // Keeps a riding trigger from meeting the body that carries it. A null body on one side
        // passes, since the check above made sure that the other side has one.
        return !first->body || first->body != second->body;
    }
};

bool AnyListensForTriggers(const GameObject& object) {
    for (const auto& component : object.components()) {
        if (component->Overrides(hooks::kTriggerEnter)) return true;
    }
    return false;
}

// The objects a trigger entry is sent to: each collider's and the body's.
bool ListensForTriggers(const PhysicsObject& entry) {
    if (entry.body && AnyListensForTriggers(entry.body->gameObject())) return true;
    bool listens = false;
    entry.ForEachCollider(
        [&](const Collider& collider) { listens |= AnyListensForTriggers(collider.gameObject()); });
    return listens;
}

void TestPair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
              const btDispatcherInfo& info);

// Makes its list of contacts long enough from the start, so a crowded moment does not grow it.
struct RoomyDispatcher final : btCollisionDispatcher {
    explicit RoomyDispatcher(btCollisionConfiguration* configuration)
        : btCollisionDispatcher(configuration) {
        m_manifoldsPtr.reserve(kContactsAtStart);
        pairManifolds.reserve(4);
        setNearCallback(TestPair);
    }
    btManifoldArray pairManifolds;  // a pair's, while its contacts are forgotten
};

// The broadphase keeps a moving box stretched ahead, so a pair can outlive the touch of the
// objects' own boxes (each wider by the distance at which contacts break off).
bool BoxesMeet(const btBroadphaseProxy& a, const btBroadphaseProxy& b) {
    return TestAabbAgainstAabb2(a.m_aabbMin, a.m_aabbMax, b.m_aabbMin, b.m_aabbMax);
}

// Apart by more than that, a pair keeps no contact. Bullet would keep a point whose objects
// slid apart along its normal (it looks ever deeper), and with it the touch, until the pair
// ended; the next touch would then never begin.
void ForgetContacts(btBroadphasePair& pair, btManifoldArray& manifolds) {
    if (!pair.m_algorithm) return;
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i) {
        if (manifolds[i]->getNumContacts() > 0) manifolds[i]->clearManifold();
    }
}

// A trigger's touches only reach behaviours: where none listens, Bullet need not test the pair.
void TestPair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
              const btDispatcherInfo& info) {
    const auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const bool trigger = !a->hasContactResponse() || !b->hasContactResponse();
    if (trigger && !ListensForTriggers(*EntryOf(a)) && !ListensForTriggers(*EntryOf(b))) return;
    if (!BoxesMeet(*pair.m_pProxy0, *pair.m_pProxy1)) {
        ForgetContacts(pair, static_cast<RoomyDispatcher&>(dispatcher).pairManifolds);
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Bullet keeps contacts and their algorithms in pools made with the world; beyond them it
// allocates. The road has a few dozen pairs at once, Bullet's default is four thousand.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo sizes;
    sizes.m_defaultMaxPersistentManifoldPoolSize = kContactsInPool;
    sizes.m_defaultMaxCollisionAlgorithmPoolSize = kContactsInPool;
    return sizes;
}

// Pairs a busy road has at once, with room to spare.
constexpr int kPairsAtStart = 1024;

// Bullet grows its pair table only as pairs are added: adding that many pairs of stand-in
// proxies, and removing them, leaves it long enough from the start. Before the filter is set,
// which reads the objects behind the proxies.
void ReservePairs(btOverlappingPairCache& pairs, btDispatcher& dispatcher) {
    std::vector<btBroadphaseProxy> proxies(kPairsAtStart + 1);
    for (std::size_t i = 0; i < proxies.size(); ++i) {
        proxies[i].m_uniqueId = static_cast<int>(i) + 1;
        proxies[i].m_collisionFilterGroup = proxies[i].m_collisionFilterMask = -1;
    }
    for (std::size_t i = 1; i < proxies.size(); ++i) {
        pairs.addOverlappingPair(&proxies[0], &proxies[i]);
    }
    for (std::size_t i = 1; i < proxies.size(); ++i) {
        pairs.removeOverlappingPair(&proxies[0], &proxies[i], &dispatcher);
    }
}

bool IsIdentity(const btMatrix3x3& basis) {
    return basis == btMatrix3x3::getIdentity();
}

// Gives kinematic bodies the velocity of their moves, as Bullet does, without its rotation
// arithmetic for the usual unturned car: no turn, the same numbers.
struct KinematicWorld final : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void saveKinematicState(btScalar step) override {
        if (step == 0) return;
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
            if (!body || body->getActivationState() == ISLAND_SLEEPING) continue;
            if (!body->isKinematicObject()) continue;
            const btTransform& from = body->getInterpolationWorldTransform();
            const btTransform& to = body->getWorldTransform();
            if (!IsIdentity(from.getBasis()) || !IsIdentity(to.getBasis())) {
                body->saveKinematicState(step);
                continue;
            }
            const btVector3 linear = (to.getOrigin() - from.getOrigin()) / step;
            const btVector3 angular(0, 0, 0);
            body->setLinearVelocity(linear);
            body->setAngularVelocity(angular);
            body->setInterpolationLinearVelocity(linear);
            body->setInterpolationAngularVelocity(angular);
            body->setInterpolationWorldTransform(to);
        }
    }
};

// The point is taken into the box's own frame and folded onto the positive side, so one comparison
// per axis covers both faces. With half extents (1, 0.5, 2), the local point (-0.9, 0.2, 1.5)
// becomes (0.9, 0.2, 1.5) and is inside. A point exactly on a face is outside.
bool BoxHolds(const btBoxShape& box, const btTransform& frame, const btVector3& point) {
    const btVector3 local = frame.invXform(point).absolute();
    const btVector3& half = box.getHalfExtentsWithMargin();
    return local.x() < half.x() && local.y() < half.y() && local.z() < half.z();
}

// A box, alone or as the only part of a body, that holds the point: a ray from there cannot
// hit it, and a car's look ahead starts inside its own box.
bool HoldsPoint(const btCollisionObject& object, const btVector3& point) {
    const btCollisionShape* shape = object.getCollisionShape();
    btTransform frame = object.getWorldTransform();
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        // With several parts, a ray that starts inside one can still hit another, so such a body
        // stays in the test.
        if (compound->getNumChildShapes() != 1) return false;
        frame = frame * compound->getChildTransform(0);
        shape = compound->getChildShape(0);
    }
    if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    return BoxHolds(*static_cast<const btBoxShape*>(shape), frame, point);
}

// The segment meets the box (slabs along each axis).
bool SegmentMeetsBox(const btVector3& from, const btVector3& to, const btVector3& low,
                     const btVector3& high) {
    float enter = 0.0f;
    float exit = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float start = from[axis];
        const float along = to[axis] - start;
        if (along == 0.0f) {
            if (start < low[axis] || start > high[axis]) return false;
            continue;
        }
        float near = (low[axis] - start) / along;
        float far = (high[axis] - start) / along;
        if (near > far) std::swap(near, far);
        enter = std::max(enter, near);
        exit = std::min(exit, far);
        if (enter > exit) return false;
    }
    return true;
}

struct ClosestHit final : btCollisionWorld::RayResultCallback {
    ClosestHit(std::uint32_t layers, bool skipTriggers, const btVector3& from, const btVector3& to)
        : layers(layers), skipTriggers(skipTriggers), from(from), to(to) {}

    // Only objects whose own box the ray meets: the broadphase keeps moving boxes stretched
    // ahead, and Bullet's ray against a box reports hits up to a tenth of a unit outside it.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (skipTriggers && (proxy->m_collisionFilterGroup & kTrigger)) return false;
        if (!SegmentMeetsBox(from, to, proxy->m_aabbMin, proxy->m_aabbMax)) return false;
        return !HoldsPoint(*static_cast<const btCollisionObject*>(proxy->m_clientObject), from);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        const PhysicsObject* entry = EntryOf(result.m_collisionObject);
        // For a compound, Bullet passes the child's index in m_triangleIndex. A plain shape has no
        // such info, and with -1 ColliderAt gives the only collider.
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* hitCollider = entry->ColliderAt(child);
        // The layer is a bit number: an object on layer 8 needs bit 256 in the mask. Returning the
        // old fraction leaves the ray's reach as it was, so an allowed collider behind this one is
        // still found.
        if (!hitCollider || !(layers & (1u << hitCollider->gameObject().layer()))) {
            return m_closestHitFraction;
        }
        // No comparison is needed, because Bullet reports only hits nearer than this fraction.
        // Lowering it here is what makes the last accepted hit the closest.
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        collider = hitCollider;
        normal = normalInWorldSpace
                     ? result.m_hitNormalLocal
                     : m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        return result.m_hitFraction;
    }

    std::uint32_t layers;
    bool skipTriggers;
    btVector3 from;
    btVector3 to;
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};
};

// The segment's own box meets the volume: a cheap first test before the slabs.
bool SegmentBoxMeets(const btVector3& low, const btVector3& high, const btDbvtVolume& volume) {
    const btVector3& min = volume.Mins();
    const btVector3& max = volume.Maxs();
    return low.x() <= max.x() && high.x() >= min.x() && low.y() <= max.y() && high.y() >= min.y() &&
           low.z() <= max.z() && high.z() >= min.z();
}

// Walks one broadphase tree down to the leaves the segment meets and tests their objects.
// `stack` is reused between calls; `anyHit` stops at the first hit kept.
void CastThrough(const btDbvt& tree, const btTransform& from, const btTransform& to,
                 ClosestHit& closest, bool anyHit, std::vector<const btDbvtNode*>& stack) {
    if (!tree.m_root) return;
    btVector3 boxLow = closest.from;
    boxLow.setMin(closest.to);
    btVector3 boxHigh = closest.from;
    boxHigh.setMax(closest.to);
    // Along an axis the segment is its own box, and the slabs would add nothing.
    const btVector3 along = closest.to - closest.from;
    const bool alongAxis = (along.x() == 0.0f) + (along.y() == 0.0f) + (along.z() == 0.0f) >= 2;
    stack.clear();
    stack.push_back(tree.m_root);
    while (!stack.empty()) {
        const btDbvtNode* node = stack.back();
        stack.pop_back();
        if (!SegmentBoxMeets(boxLow, boxHigh, node->volume)) continue;
        if (!alongAxis &&
            !SegmentMeetsBox(closest.from, closest.to, node->volume.Mins(), node->volume.Maxs())) {
            continue;
        }
        if (node->isinternal()) {
            stack.push_back(node->childs[1]);
            stack.push_back(node->childs[0]);
            continue;
        }
        auto* proxy = static_cast<btBroadphaseProxy*>(node->data);
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!closest.needsCollision(proxy)) continue;
        btCollisionWorld::rayTestSingle(from, to, object, object->getCollisionShape(),
                                        object->getWorldTransform(), closest);
        if (closest.m_closestHitFraction == 0.0f || (anyHit && closest.collider)) return;
    }
}

// A root's world pose is its local one, read without building its matrix.
Pose PoseOf(const Transform& transform) {
    if (!transform.parent()) return {transform.localPosition(), transform.localRotation()};
    return {transform.position(), transform.rotation()};
}

btTransform ToFrame(Vec3 position, Quat rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

// Sizes and volumes are built from this scale, so a mirrored object's negative factors are made
// positive.
Vec3 ScaleOf(const Collider& collider) {
    return glm::abs(collider.transform().lossyScale());
}

// The offset is scaled first, then turned, then moved. A centre of (0, 1, 0) on an unrotated
// object at (5, 0, 0) with scale 2 lies at (5, 2, 0).
Vec3 WorldCenter(const Collider& collider) {
    const Transform& transform = collider.transform();
    return transform.position() + transform.rotation() * (collider.center() * ScaleOf(collider));
}

btTransform ColliderFrame(const Collider& collider) {
    return ToFrame(WorldCenter(collider), collider.transform().rotation());
}

float MaxOf(float a, float b) {
    return std::max(a, b);
}

struct CapsuleSize {
    float radius;
    float cylinder;
};

// Turns the collider's full height into what Bullet takes: a radius and the length of the cylinder
// between the round ends. The larger of the two crosswise scales sets the radius, because the
// cross-section has to stay a circle.
CapsuleSize SizeOf(const CapsuleCollider& capsule, Vec3 scale) {
    float across;
    float along;
    switch (capsule.direction()) {
        case CapsuleCollider::Axis::X:
            across = MaxOf(scale.y, scale.z), along = scale.x;
            break;
        case CapsuleCollider::Axis::Y:
            across = MaxOf(scale.x, scale.z), along = scale.y;
            break;
        default:
            across = MaxOf(scale.x, scale.y), along = scale.z;
            break;
    }
    const float radius = capsule.radius() * across;
    // Radius 0.5 and height 2 at scale 1 leave a cylinder of 1. Standing along Y with scale (3, 1,
    // 1), the radius becomes 1.5 and 2 - 3 is negative, so the cylinder is 0 and a ball of radius
    // 1.5 remains.
    return {radius, std::max(capsule.height() * along - 2.0f * radius, 0.0f)};
}

// What makes one shape: colliders with equal keys share it.
struct ShapeKey {
    int kind;
    std::array<float, 6> numbers;  // the collider's dimensions, then the scale
    const Mesh* mesh;
    bool operator<(const ShapeKey& other) const {
        return std::tie(kind, numbers, mesh) < std::tie(other.kind, other.numbers, other.mesh);
    }
};

// A box of 2 x 1 x 4 at scale 1 gives kind 0 and the numbers 2, 1, 4, 1, 1, 1. The centre and the
// trigger flag stay out of the key: they go into the object's frame and flags, so colliders that
// differ only there share one shape.
ShapeKey ShapeKeyOf(const Collider& collider, Vec3 scale) {
    ShapeKey key{0, {0, 0, 0, scale.x, scale.y, scale.z}, nullptr};
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        key.numbers[0] = box->size().x, key.numbers[1] = box->size().y;
        key.numbers[2] = box->size().z;
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        key.kind = 1, key.numbers[0] = sphere->radius();
    } else if (const auto* meshCollider = dynamic_cast<const MeshCollider*>(&collider)) {
        key.kind = 2, key.mesh = meshCollider->sharedMesh().get();
    } else {
        // The reference cast throws for a type that is none of the four. A new collider type needs
        // its own branch here, in MakeShape and in VolumeOf.
        const auto& capsule = dynamic_cast<const CapsuleCollider&>(collider);
        key.kind = 3, key.numbers[0] = capsule.radius(), key.numbers[1] = capsule.height();
        key.numbers[2] = static_cast<float>(capsule.direction());
    }
    return key;
}

// A mesh repeats a corner once per face that meets there; the hull needs it once, and every
// contact test walks all of its points.
std::vector<Vec3> UniquePositions(const Mesh& mesh) {
    std::vector<Vec3> unique;
    std::set<std::array<float, 3>> seen;
    for (Vec3 position : mesh.positions) {
        // Floats are compared exactly, so corners that differ in the last bit both stay. A cube
        // stored as 24 corners, three at each place, comes out as 8 points.
        if (seen.insert({position.x, position.y, position.z}).second) unique.push_back(position);
    }
    return unique;
}

std::unique_ptr<btCollisionShape> MakeShape(const Collider& collider, Vec3 scale) {
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        // Bullet takes half extents, so a side of 2 becomes 1.
        return std::make_unique<btBoxShape>(ToBullet(box->size() * scale * 0.5f));
    }
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        // A sphere cannot be stretched, so the largest scale counts: radius 0.5 at scale (1, 3, 2)
        // gives 1.5.
        return std::make_unique<btSphereShape>(sphere->radius() *
                                               MaxOf(scale.x, MaxOf(scale.y, scale.z)));
    }
    if (const auto* meshCollider = dynamic_cast<const MeshCollider*>(&collider)) {
        auto hull = std::make_unique<btConvexHullShape>();
        if (const Mesh* mesh = meshCollider->sharedMesh().get()) {
            for (Vec3 position : UniquePositions(*mesh)) {
                // False puts off the bounding box, which would otherwise be worked out again for
                // each point; recalcLocalAabb does it once after the last one.
                hull->addPoint(ToBullet(position * scale), false);
            }
        }
        // Without a mesh, or with an empty one, the hull still gets one point, so that it has
        // bounds to compute and place.
        if (hull->getNumPoints() == 0) hull->addPoint(btVector3(0, 0, 0), false);
        hull->recalcLocalAabb();
        return hull;
    }
    const auto& capsule = dynamic_cast<const CapsuleCollider&>(collider);
    const CapsuleSize size = SizeOf(capsule, scale);
    switch (capsule.direction()) {
        case CapsuleCollider::Axis::X:
            return std::make_unique<btCapsuleShapeX>(size.radius, size.cylinder);
        case CapsuleCollider::Axis::Y:
            return std::make_unique<btCapsuleShape>(size.radius, size.cylinder);
        default:
            return std::make_unique<btCapsuleShapeZ>(size.radius, size.cylinder);
    }
}

// Weights of the colliders in the automatic centre of mass.
float VolumeOf(const Collider& collider, Vec3 scale) {
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        const Vec3 size = box->size() * scale;
        return size.x * size.y * size.z;
    }
    if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        const float r = sphere->radius() * MaxOf(scale.x, MaxOf(scale.y, scale.z));
        return 4.0f / 3.0f * kPi * r * r * r;
    }
    if (const auto* meshCollider = dynamic_cast<const MeshCollider*>(&collider)) {
        const Mesh* mesh = meshCollider->sharedMesh().get();
        if (!mesh) return 0.0f;
        // A mesh counts with the box around its scaled positions, not with its hull's volume.
        // Without positions, low stays above high, the difference is negative, and the clamp below
        // turns it into a volume of 0.
        Vec3 low(kInfinity);
        Vec3 high(-kInfinity);
        for (Vec3 position : mesh->positions) {
            low = glm::min(low, position * scale);
            high = glm::max(high, position * scale);
        }
        const Vec3 size = glm::max(high - low, Vec3(0.0f));
        return size.x * size.y * size.z;
    }
    const CapsuleSize size = SizeOf(dynamic_cast<const CapsuleCollider&>(collider), scale);
    const float r = size.radius;
    // The cylinder plus the two round ends, which together make one ball. Radius 0.5 with a
    // cylinder of 1 gives about 0.785 + 0.524 = 1.309.
    return kPi * r * r * size.cylinder + 4.0f / 3.0f * kPi * r * r * r;
}

// Bullet scales velocity by (1 - damping)^dt; drag here means 1 / (1 + drag dt) per step.
float DampingOf(float drag) {
    const float step = Time::fixedDeltaTime();
    if (drag <= 0.0f || step <= 0.0f) return 0.0f;
    // Solves (1 - damping)^step = 1 / (1 + drag * step) for the damping. With drag 1 and a step of
    // 0.02, 1.02^-50 is about 0.37, so the damping is about 0.63, and each step multiplies the
    // velocity by 1 / 1.02. Rebuild works this out, so a new fixed step reaches a body at its next
    // rebuild.
    return Clamp01(1.0f - std::pow(1.0f + drag * step, -1.0f / step));
}

// An exact comparison on purpose: a frame that differs in any bit counts as moved and is written
// back.
bool Same(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getBasis()[0] == b.getBasis()[0] &&
           a.getBasis()[1] == b.getBasis()[1] && a.getBasis()[2] == b.getBasis()[2];
}

bool IsLive(const Collider& collider) {
    return collider.isActiveAndEnabled() && !collider.gameObject().IsMarkedForDestroy();
}

struct PairKey {
    std::uint64_t low;
    std::uint64_t high;
    auto operator<=>(const PairKey&) const = default;
};

// Bullet may name the two objects of a pair in either order, so the smaller id goes first: 7 and 3
// give {3, 7}, as do 3 and 7.
PairKey KeyOf(std::uint64_t a, std::uint64_t b) {
    return a < b ? PairKey{a, b} : PairKey{b, a};
}

}  // namespace

struct PhysicsWorld::Impl {
    Impl() {
        ReservePairs(*world.getPairCache(), dispatcher);
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(ToBullet(gravity));
        // Every box is refreshed where its object moves; a step needs only the moving bodies'.
        world.setForceUpdateAllAabbs(false);
        // A moving box is stretched a whole length ahead, so a car keeps its place in the
        // broadphase for several steps instead of being re-sorted at every one.
        broadphase.m_prediction = 2.0f;
        for (auto* pairs : {&touching, &touchingNow}) pairs->reserve(kContactsAtStart);
        begins.reserve(kContactsAtStart);
        points.reserve(MANIFOLD_CACHE_SIZE * kContactsAtStart);
        flipped.reserve(MANIFOLD_CACHE_SIZE);
        rayStack.reserve(kRayStackAtStart);
    }

    // A contact or trigger entry found in this step, waiting to be reported.
    struct Begin {
        PairKey key;
        std::uint64_t firstId;  // the object whose side `impulse` and the normals describe
        Ref<Collider> first;
        Ref<Collider> second;
        bool trigger;
        Vec3 impulse;
        // A position in `points` and not a pointer, because that list may move while more begins
        // are collected.
        std::size_t firstPoint;
        std::size_t pointCount;
    };

    // A shape and the mesh it was made from, which must still be the one at that address.
    struct SharedShape {
        std::weak_ptr<const Mesh> mesh;
        std::shared_ptr<btCollisionShape> shape;
    };

    // First in, last out: every Bullet object of the world allocates through it.
    BulletMemory memory;
    btDefaultCollisionConfiguration configuration{PoolSizes()};
    RoomyDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    std::vector<const btDbvtNode*> rayStack;
    btSequentialImpulseConstraintSolver solver;
    KinematicWorld world{&dispatcher, &broadphase, &solver, &configuration};
    PairFilter filter;
    Vec3 gravity{0.0f, -9.81f, 0.0f};

    std::vector<Rigidbody*> bodies;       // in the Bullet world
    std::vector<Collider*> standalone;    // in the Bullet world as objects of their own
    std::vector<Ref<Collider>> enabled;   // to be placed at the next refresh
    std::vector<Ref<Rigidbody>> changed;  // to be rebuilt at the next refresh
    static constexpr std::uint64_t kNeverSynced = ~std::uint64_t{0};
    std::uint64_t syncedChanges = kNeverSynced;
    std::uint64_t lastId = 0;

    // Scratch lists for Rebuild, filled by Gather and kept between rebuilds so that their memory
    // is reused.
    std::vector<Collider*> solids;
    std::vector<Collider*> triggers;
    // Pairs in contact after the last step. It has to stay sorted, since CollectBegins searches it
    // by halves.
    std::vector<PairKey> touching;
    std::vector<PairKey> touchingNow;
    std::vector<Begin> begins;
    std::vector<ContactPoint> points;
    std::vector<ContactPoint> flipped;
    std::map<ShapeKey, SharedShape> shapes;
    std::size_t sweepShapesAt = kShapesBeforeSweep;

    void Refresh();
    void Place(Collider& collider);
    void Rebuild(Rigidbody& body);
    void Gather(GameObject& object, const Rigidbody& body);
    void Claim(Collider& collider, Rigidbody& body);
    void Queue(Rigidbody& body);
    void Release(BodyState& state, Rigidbody& body);
    void AddStandalone(Collider& collider, Rigidbody* rider);
    void RemoveStandalone(Collider& collider);
    void EnsureShape(Collider& collider);
    std::shared_ptr<btCollisionShape> ShapeFor(const Collider& collider, Vec3 scale);
    void Sync();
    void Teleport(BodyState& state, const Pose& pose);
    void ApplyPending(Rigidbody& body);
    void WriteBack(Rigidbody& body);
    void Place(Rigidbody& body, const Pose& pose);
    void CollectBegins();
    void Report();
    void SendTrigger(Collider& self, const Ref<Collider>& other);
    void SendCollision(Collider& self, const Ref<Collider>& other, Vec3 impulse,
                       std::span<const ContactPoint> contacts);
};

namespace {

template <class Call>
void ForEachReceiver(Collider& self, const Ref<Collider>& other, Call call) {
    // Like the engines the game was written for, contacts reach disabled behaviours too.
    Rigidbody* body = self.attachedRigidbody();
    // The collider's own object hears first, then its body's object. When both are the same object
    // it is listed once, so no behaviour gets the entry twice.
    GameObject* receivers[2] = {&self.gameObject(), nullptr};
    if (body && &body->gameObject() != &self.gameObject()) receivers[1] = &body->gameObject();
    const Ref<Collider> selfRef(self);
    for (GameObject* receiver : receivers) {
        if (!receiver) continue;
        const Ref<GameObject> target(receiver);
        // The count is read again each round, because a handler may add or remove components on
        // this very object.
        for (std::size_t i = 0; i < target->components().size(); ++i) {
            if (!target || !target->activeInHierarchy() || target->IsMarkedForDestroy()) break;
            // Without both colliders there is nothing left to tell anyone, so this leaves the
            // second receiver out as well.
            if (!selfRef || !other || !IsLive(*other)) return;
            auto* behaviour = dynamic_cast<Behaviour*>(target->components()[i].get());
            if (behaviour && !behaviour->IsDestroyed()) call(*behaviour, *other);
        }
    }
}

GameObject& ObjectHit(Collider& collider) {
    Rigidbody* body = collider.attachedRigidbody();
    return body ? body->gameObject() : collider.gameObject();
}

}  // namespace

void PhysicsWorld::Impl::Queue(Rigidbody& body) {
    // Keeps a body in the list at most once, so many changes between two refreshes cost one
    // rebuild.
    if (body.state_->queued) return;
    body.state_->queued = true;
    changed.emplace_back(body);
}

// Colliders come before bodies, because Place answers for a body's collider by queueing that body,
// and the second loop then rebuilds it within the same refresh.
void PhysicsWorld::Impl::Refresh() {
    if (enabled.empty() && changed.empty()) return;
    for (std::size_t i = 0; i < enabled.size(); ++i) {
        Collider* collider = enabled[i].get();
        // A collider may have been disabled or destroyed since it was listed. One listed twice
        // does no harm either, as Place skips what is already in.
        if (collider && collider->isActiveAndEnabled()) Place(*collider);
    }
    enabled.clear();
    // A rebuild may queue the body that held a collider before.
    for (std::size_t i = 0; i < changed.size(); ++i) {
        Rigidbody* body = changed[i].get();
        if (!body) continue;
        // Cleared before the rebuild, so that a body further down the list can queue this one
        // again when it claims a collider from it.
        body->state_->queued = false;
        Rebuild(*body);
    }
    changed.clear();
    // Only now has every body let go of the shapes of colliders that went.
    if (shapes.size() >= sweepShapesAt) {
        // A count of one means that the table alone holds the shape and no collider uses it any
        // more.
        std::erase_if(shapes,
                      [](const auto& entry) { return entry.second.shape.use_count() == 1; });
        // Doubling keeps sweeps rare while many shapes are in use: with 50 left the next comes at
        // 100 shapes, with 10 left at 64.
        sweepShapesAt = std::max(kShapesBeforeSweep, 2 * shapes.size());
    }
}

void PhysicsWorld::Impl::Place(Collider& collider) {
    const ColliderState& state = *collider.state_;
    if (state.owner || state.inWorld) return;
    // The nearest enabled body at or above the collider takes it; disabled bodies are passed over,
    // as Gather does on the way down. The collider itself is not touched here, since the body's
    // rebuild will find it.
    for (Transform* t = &collider.transform(); t; t = t->parent()) {
        Rigidbody* body = t->gameObject().GetComponent<Rigidbody>();
        if (body && body->isActiveAndEnabled()) {
            Queue(*body);
            return;
        }
    }
    AddStandalone(collider, nullptr);
}

// Sorts the active colliders below an object into solids and triggers, parents before children. It
// stops at another enabled body, whose colliders are its own, and at an inactive object, whose
// children are inactive too.
void PhysicsWorld::Impl::Gather(GameObject& object, const Rigidbody& body) {
    if (!object.activeInHierarchy()) return;
    if (&object != &body.gameObject()) {
        const Rigidbody* own = object.GetComponent<Rigidbody>();
        if (own && own->isActiveAndEnabled()) return;
    }
    for (const auto& component : object.components()) {
        auto* collider = dynamic_cast<Collider*>(component.get());
        if (!collider || !collider->isActiveAndEnabled()) continue;
        (collider->isTrigger() ? triggers : solids).push_back(collider);
    }
    for (Transform* child : object.transform().children()) Gather(child->gameObject(), body);
}

// Frees a collider from its earlier place before `body` takes it. A former owner is queued because
// its shape still contains the collider.
void PhysicsWorld::Impl::Claim(Collider& collider, Rigidbody& body) {
    ColliderState& state = *collider.state_;
    if (state.inWorld) RemoveStandalone(collider);
    if (state.owner && state.owner != &body) Queue(*state.owner);
    state.owner = nullptr;
    state.entry.body = nullptr;
}

// Takes the body and its riders out of the world and lets go of its colliders, which leaves the
// state ready for another Rebuild or for the end of the body.
void PhysicsWorld::Impl::Release(BodyState& state, Rigidbody& body) {
    if (state.inWorld) {
        world.removeRigidBody(&state.body);
        state.inWorld = false;
        std::erase(bodies, &body);
    }
    for (const Ref<Collider>& rider : state.riders) {
        if (!rider) continue;
        RemoveStandalone(*rider);
        rider->state_->entry.body = nullptr;
    }
    state.entry.ForEachCollider([&](Collider& member) {
        // Another body may have claimed the collider already, during the same refresh; its
        // ownership must survive this late release.
        if (member.state_->owner == &body) member.state_->owner = nullptr;
    });
    state.riders.clear();
    state.entry.Forget();
}

void PhysicsWorld::Impl::EnsureShape(Collider& collider) {
    ColliderState& state = *collider.state_;
    const Vec3 scale = ScaleOf(collider);
    // The scale is compared too, because it is part of the shape and can change without any setter
    // of the collider being called.
    if (state.shape && !state.shapeStale && state.shapeScale == scale) return;
    state.shape = ShapeFor(collider, scale);
    state.shapeScale = scale;
    state.shapeStale = false;
}

std::shared_ptr<btCollisionShape> PhysicsWorld::Impl::ShapeFor(const Collider& collider,
                                                               Vec3 scale) {
    const ShapeKey key = ShapeKeyOf(collider, scale);
    auto found = shapes.find(key);
    // An expired mesh means that the key's address belongs to a dead mesh, so its hull must not be
    // reused.
    if (found != shapes.end() && (!key.mesh || !found->second.mesh.expired())) {
        return found->second.shape;
    }
    SharedShape made{{}, MakeShape(collider, scale)};
    if (const auto* meshCollider = dynamic_cast<const MeshCollider*>(&collider)) {
        made.mesh = meshCollider->sharedMesh();
    }
    // Replaces an entry whose mesh is gone. Colliders that still use the old shape keep it through
    // their own pointers.
    shapes.insert_or_assign(key, made);
    return made.shape;
}

// Builds the body's Bullet side from nothing: out of the world, colliders gathered, centre of
// mass, shape, mass and flags set, then back in under a new id. It is the one place where a body
// enters the world. A disabled body stops after the release.
void PhysicsWorld::Impl::Rebuild(Rigidbody& body) {
    BodyState& state = *body.state_;
    Release(state, body);
    if (!body.isActiveAndEnabled()) return;

    solids.clear();
    triggers.clear();
    Gather(body.gameObject(), body);
    for (Collider* collider : solids) Claim(*collider, body);
    for (Collider* collider : triggers) Claim(*collider, body);
    // A body without solids takes its triggers as its own shape and pushes nothing. Once it has a
    // solid, its triggers become separate objects that ride along, because Bullet's no-response
    // flag holds for a whole object.
    const bool onlyTriggers = solids.empty() && !triggers.empty();
    const std::vector<Collider*>& shapes = onlyTriggers ? triggers : solids;

    const Pose pose = PoseOf(body.transform());
    const Quat toBody = glm::inverse(pose.rotation);
    if (!state.centerOfMassSet) {
        Vec3 weighted{0, 0, 0};
        float total = 0;
        for (Collider* collider : shapes) {
            // The floor lets flat or empty shapes count a little, so the total is above zero
            // whenever there is a collider. Volumes of 1 at x = 0 and 3 at x = 4 put the centre at
            // x = 3.
            const float volume = std::max(VolumeOf(*collider, ScaleOf(*collider)), 1e-9f);
            weighted += volume * (toBody * (WorldCenter(*collider) - pose.position));
            total += volume;
        }
        state.centerOfMass = total > 0 ? weighted / total : Vec3(0.0f);
    }
    // Bullet's body frame sits at the centre of mass, not at the object's origin. Teleport adds
    // the same offset and WriteBack takes it off again.
    const Vec3 centre = pose.position + pose.rotation * state.centerOfMass;

    btCollisionShape* shape = &state.empty;
    state.compound.reset();
    for (Collider* collider : shapes) {
        EnsureShape(*collider);
        collider->state_->owner = &body;
    }
    // In the order in which the compound gets its parts below, since ColliderAt turns Bullet's
    // child index back into a collider.
    if (shapes.size() != 1) state.entry.children.assign(shapes.begin(), shapes.end());
    if (shapes.size() == 1) {
        state.entry.only = shapes[0];
        const Vec3 offset = toBody * (WorldCenter(*shapes[0]) - centre);
        const float turn = Angle(pose.rotation, shapes[0]->transform().rotation());
        // A lone shape that lies exactly in the body's frame goes in without a compound around it.
        // With an automatic centre of mass the offset is practically zero, so only a turned child
        // object or a centre set by hand needs one.
        if (glm::length(offset) < 1e-5f && turn < 1e-3f) shape = shapes[0]->state_->shape.get();
    }
    if (!shapes.empty() && shape == &state.empty) {
        state.compound = std::make_unique<btCompoundShape>();
        for (Collider* collider : shapes) {
            const Vec3 offset = toBody * (WorldCenter(*collider) - centre);
            const Quat turn = toBody * collider->transform().rotation();
            state.compound->addChildShape(ToFrame(offset, turn), collider->state_->shape.get());
        }
        shape = state.compound.get();
    }

    btRigidBody& rigid = state.body;
    rigid.setCollisionShape(shape);
    btVector3 inertia(0, 0, 0);
    if (state.kinematic) {
        // Zero mass is how Bullet marks a body that no force or contact can move.
        rigid.setMassProps(0, inertia);
    } else {
        if (shape == &state.empty) {
            // An empty shape has no inertia to compute, and zero would keep the body from turning
            // at all. A mass of 2 gets 0.2 on each axis.
            inertia.setValue(0.1f * state.mass, 0.1f * state.mass, 0.1f * state.mass);
        } else {
            shape->calculateLocalInertia(state.mass, inertia);
        }
        rigid.setMassProps(state.mass, inertia);
    }
    // The same btRigidBody is used for every rebuild, so flags of its former kind are cleared
    // before the new ones go in.
    int flags = rigid.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Kinematic as Bullet makes them (massless, so static too): kept out of the list of bodies
    // that Bullet integrates every step, yet swept with the velocity of their moves.
    if (state.kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT;
    }
    if (onlyTriggers) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rigid.setCollisionFlags(flags);
    rigid.setDamping(DampingOf(state.drag), DampingOf(state.angularDrag));
    if (state.gravity) {
        rigid.setFlags(rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
        rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        // The flag makes Bullet skip this body when it hands out the world's gravity, so a value
        // from before has to be cleared by hand.
        rigid.setGravity(btVector3(0, 0, 0));
    }
    rigid.updateInertiaTensor();
    body.SetConstraints(state.constraints);

    const btTransform frame = ToFrame(centre, pose.rotation);
    rigid.setWorldTransform(frame);
    // Bullet derives a kinematic body's velocity from the gap between this pose and the world
    // pose. Equal poses keep the placing from counting as a move.
    rigid.setInterpolationWorldTransform(frame);
    rigid.setActivationState(DISABLE_DEACTIVATION);
    state.synced = pose;
    state.written = frame;
    state.hasMovePosition = state.hasMoveRotation = false;
    state.entry.body = &body;
    // Because the id is new, a contact that lasted through the rebuild is found as a new one and
    // reported again.
    state.entry.id = ++lastId;
    rigid.setUserPointer(&state.entry);
    // A dynamic body with solids gets 3, a kinematic one 1, and a dynamic one made of triggers
    // alone 7. The mask of -1 excludes nothing; PairFilter decides.
    const int group = kHasBody | (state.kinematic ? 0 : kDynamic) | (onlyTriggers ? kTrigger : 0);
    world.addRigidBody(&rigid, group, -1);
    state.inWorld = true;
    bodies.push_back(&body);

    if (!onlyTriggers) {
        for (Collider* rider : triggers) {
            AddStandalone(*rider, &body);
            state.riders.emplace_back(rider);
        }
    }
}

// Puts a collider into the world as an object of its own. `rider` is the body that a trigger
// travels with, or null for a static collider.
void PhysicsWorld::Impl::AddStandalone(Collider& collider, Rigidbody* rider) {
    ColliderState& state = *collider.state_;
    EnsureShape(collider);
    state.object.setCollisionShape(state.shape.get());
    state.entry.body = rider;
    state.entry.only = &collider;
    state.entry.id = ++lastId;
    state.object.setUserPointer(&state.entry);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (collider.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    state.object.setCollisionFlags(flags);
    // Asleep as Bullet keeps its static bodies: the step leaves its box alone, Sync moves it.
    state.object.forceActivationState(ISLAND_SLEEPING);
    state.object.setWorldTransform(ColliderFrame(collider));
    state.synced = PoseOf(collider.transform());
    int group = collider.isTrigger() ? kTrigger : 0;
    // A rider takes over its body's bits, so the filter treats it like that body: 7 on a dynamic
    // body, 5 on a kinematic one. A trigger without a body has 4 and a static solid 0.
    if (rider) group |= kHasBody | (rider->isKinematic() ? 0 : kDynamic);
    world.addCollisionObject(&state.object, group, -1);
    state.inWorld = true;
    standalone.push_back(&collider);
}

void PhysicsWorld::Impl::RemoveStandalone(Collider& collider) {
    ColliderState& state = *collider.state_;
    // Colliders inside a body's shape come here too, from ColliderDisabled, and have no object to
    // remove. entry.body is left as it is, since the callers still read or clear it.
    if (!state.inWorld) return;
    world.removeCollisionObject(&state.object);
    state.inWorld = false;
    std::erase(standalone, &collider);
}

void PhysicsWorld::Impl::Sync() {
    if (Transform::changeCount() == syncedChanges) return;
    const std::uint64_t since = syncedChanges == kNeverSynced ? 0 : syncedChanges;
    for (Rigidbody* body : bodies) {
        if (!body->transform().ChangedSince(since)) continue;
        BodyState& state = *body->state_;
        const Pose now = PoseOf(body->transform());
        if (now == state.synced) continue;
        Teleport(state, now);
    }
    for (Collider* collider : standalone) {
        if (!collider->transform().ChangedSince(since)) continue;
        ColliderState& state = *collider->state_;
        const Pose now = PoseOf(collider->transform());
        if (now == state.synced) continue;
        state.object.setWorldTransform(ColliderFrame(*collider));
        world.updateSingleAabb(&state.object);
        state.synced = now;
    }
    syncedChanges = Transform::changeCount();
}

// Puts a body at a pose without sweeping it there and without touching its velocity. Both Bullet
// poses are set, so the jump does not read as motion, and `written` is set, so WriteBack does not
// take it for the step's result.
void PhysicsWorld::Impl::Teleport(BodyState& state, const Pose& pose) {
    const btTransform frame =
        ToFrame(pose.position + pose.rotation * state.centerOfMass, pose.rotation);
    state.body.setWorldTransform(frame);
    state.body.setInterpolationWorldTransform(frame);
    world.updateSingleAabb(&state.body);
    state.synced = pose;
    state.written = frame;
}

void PhysicsWorld::Impl::ApplyPending(Rigidbody& body) {
    BodyState& state = *body.state_;
    btRigidBody& rigid = state.body;
    // Stays set until WriteBack, which needs it to know whether a kinematic body was moved in this
    // step.
    state.sweptThisStep = state.hasMovePosition || state.hasMoveRotation;
    if (state.sweptThisStep) {
        // The transform matches the body here, so its pose gives whatever the move leaves.
        state.moveTarget = {state.hasMovePosition ? state.movePosition : state.synced.position,
                            state.hasMoveRotation ? state.moveRotation : state.synced.rotation};
        const btTransform& now = rigid.getWorldTransform();
        const btMatrix3x3 basis =
            state.hasMoveRotation ? btMatrix3x3(ToBullet(state.moveRotation)) : now.getBasis();
        const btVector3 position =
            state.hasMovePosition ? ToBullet(state.movePosition)
                                  : now.getOrigin() - now.getBasis() * ToBullet(state.centerOfMass);
        // A rotation alone turns the body about the object's origin, not about its centre of mass.
        // With the object at zero and the centre at (0, 1, 0), a quarter turn about Z moves the
        // centre to (-1, 0, 0) and leaves the object where it was.
        const btTransform frame(basis, position + basis * ToBullet(state.centerOfMass));
        // A kinematic body keeps its old interpolation pose, so Bullet sweeps it and gives it
        // the velocity of the move; a dynamic one is put there.
        rigid.setWorldTransform(frame);
        if (!state.kinematic) rigid.setInterpolationWorldTransform(frame);
        state.hasMovePosition = state.hasMoveRotation = false;
    }
    const Vec3 none(0.0f);
    const bool pushed = state.force != none || state.impulse != none || state.torque != none ||
                        state.angularImpulse != none || state.spinChange != none;
    if (!pushed) return;
    if (!state.kinematic) {
        const Vec3 linearFreedom = FromBullet(rigid.getLinearFactor());
        const Vec3 angularFreedom = FromBullet(rigid.getAngularFactor());
        // An impulse changes velocity by its share of the mass: 10 on a mass of 2 adds 5. The
        // linear factor scales this on each axis, so a factor of 0 lets nothing through.
        rigid.setLinearVelocity(rigid.getLinearVelocity() +
                                ToBullet(state.impulse * linearFreedom / state.mass));
        // A spin change goes straight into the angular velocity, while a torque impulse is first
        // divided by the inertia.
        rigid.setAngularVelocity(rigid.getAngularVelocity() +
                                 ToBullet(state.spinChange * angularFreedom));
        // Forces and torques act over the coming step; Bullet clears them when the step is done.
        rigid.applyCentralForce(ToBullet(state.force));
        rigid.applyTorque(ToBullet(state.torque));
        rigid.applyTorqueImpulse(ToBullet(state.angularImpulse));
    }
    // Also for a kinematic body, so pushes given to it are dropped and do not wait for the day it
    // becomes dynamic.
    state.force = state.impulse = state.torque = state.angularImpulse = state.spinChange = none;
}

void PhysicsWorld::Impl::WriteBack(Rigidbody& body) {
    BodyState& state = *body.state_;
    btRigidBody& rigid = state.body;
    if (state.kinematic) {
        // Bullet leaves a kinematic body where its move put it.
        if (state.sweptThisStep) Place(body, state.moveTarget);
        return;
    }
    const btVector3 spin = rigid.getAngularVelocity();
    const float limit = state.maxAngularVelocity;
    // Shortens the spin and keeps its axis: with a limit of 7, (0, 14, 0) becomes (0, 7, 0). This
    // comes after the simulation, so the limit holds from the next step on.
    if (spin.length2() > limit * limit) rigid.setAngularVelocity(spin.normalized() * limit);
    const btTransform& frame = rigid.getWorldTransform();
    if (Same(frame, state.written)) return;  // at rest: neither the transform nor its box moved
    state.written = frame;
    world.updateSingleAabb(&rigid);
    const Quat rotation = glm::normalize(FromBullet(frame.getRotation()));
    // Takes the turned centre of mass off the frame's origin, which gives the object's own
    // position again.
    Place(body, {FromBullet(frame.getOrigin()) - rotation * state.centerOfMass, rotation});
}

void PhysicsWorld::Impl::Place(Rigidbody& body, const Pose& pose) {
    BodyState& state = *body.state_;
    Transform& transform = body.transform();
    // Position and rotation are written one by one, so a body that only slides leaves its
    // transform's rotation alone.
    if (pose.position != state.synced.position) transform.SetPosition(pose.position);
    if (pose.rotation != state.synced.rotation) transform.SetRotation(pose.rotation);
    // Read back and not copied from `pose`: below a parent, the transform may return a slightly
    // rounded value, and Sync would take the difference for a change from outside.
    state.synced = PoseOf(transform);
}

// Compares this step's contacts with the last one's and lists the pairs that are new. A new pair
// has to press to count, but a known one stays as long as it has any contact point, so a light
// bounce within the margin is not reported twice.
void PhysicsWorld::Impl::CollectBegins() {
    touchingNow.clear();
    begins.clear();
    points.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const int count = manifold->getNumContacts();
        // Bullet keeps a manifold while two boxes overlap, even if the shapes do not touch.
        if (count == 0) continue;
        const PhysicsObject* a = EntryOf(manifold->getBody0());
        const PhysicsObject* b = EntryOf(manifold->getBody1());
        const PairKey key = KeyOf(a->id, b->id);
        if (std::binary_search(touching.begin(), touching.end(), key)) {
            touchingNow.push_back(key);
            continue;
        }
        int pressing = -1;
        for (int p = 0; p < count && pressing < 0; ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            // Bullet makes points shortly before shapes meet. A distance of 0.01 without an
            // impulse is not yet a touch; with an impulse of 0.2 it is.
            if (point.getDistance() <= 0 || point.getAppliedImpulse() > 0) pressing = p;
        }
        if (pressing < 0) continue;
        touchingNow.push_back(key);

        // Bodies with several parts can have several manifolds for one pair. The first that
        // presses gives the colliders and the points; later ones only add their impulse.
        auto found = std::find_if(begins.begin(), begins.end(),
                                  [&](const Begin& begin) { return begin.key == key; });
        if (found == begins.end()) {
            const btManifoldPoint& first = manifold->getContactPoint(pressing);
            const bool trigger = manifold->getBody0()->hasContactResponse() == false ||
                                 manifold->getBody1()->hasContactResponse() == false;
            begins.push_back({key, a->id, Ref<Collider>(a->ColliderAt(first.m_index0)),
                              Ref<Collider>(b->ColliderAt(first.m_index1)), trigger, Vec3(0.0f),
                              points.size(), static_cast<std::size_t>(count)});
            found = begins.end() - 1;
            for (int p = 0; p < count; ++p) {
                const btManifoldPoint& point = manifold->getContactPoint(p);
                // Halfway between the two surfaces, which lie apart by the point's distance.
                const Vec3 middle = 0.5f * (FromBullet(point.getPositionWorldOnA()) +
                                            FromBullet(point.getPositionWorldOnB()));
                points.push_back({middle, FromBullet(point.m_normalWorldOnB), point.getDistance()});
            }
        }
        // Bullet's normal on B points toward A, and a positive impulse pushes A along it.
        const float side = found->firstId == a->id ? 1.0f : -1.0f;
        for (int p = 0; p < count; ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            found->impulse += side * point.getAppliedImpulse() * FromBullet(point.m_normalWorldOnB);
        }
    }
    std::sort(touchingNow.begin(), touchingNow.end());
    // Each manifold of a pair adds the key, so repeats are dropped.
    touchingNow.erase(std::unique(touchingNow.begin(), touchingNow.end()), touchingNow.end());
    touching.swap(touchingNow);
}

// Tells both sides of each new contact, the first collider's side before the second's. It runs
// after the step's lists are complete, in the order in which the contacts were found.
void PhysicsWorld::Impl::Report() {
    // Handlers may destroy or deactivate anything, so every call checks its references first.
    for (std::size_t i = 0; i < begins.size(); ++i) {
        const Begin begin = begins[i];
        if (!begin.first || !begin.second || !IsLive(*begin.first) || !IsLive(*begin.second)) {
            continue;
        }
        if (begin.trigger) {
            SendTrigger(*begin.first, begin.second);
            if (begin.first && begin.second && IsLive(*begin.first) && IsLive(*begin.second)) {
                SendTrigger(*begin.second, begin.first);
            }
            continue;
        }
        const std::span<const ContactPoint> firstSide(points.data() + begin.firstPoint,
                                                      begin.pointCount);
        flipped.assign(firstSide.begin(), firstSide.end());
        // The second side sees the contact from its own end, so its normals and its impulse are
        // reversed.
        for (ContactPoint& point : flipped) point.normal = -point.normal;
        SendCollision(*begin.first, begin.second, begin.impulse, firstSide);
        // Asked again, because the first side's handlers have run in between.
        if (begin.first && begin.second && IsLive(*begin.first) && IsLive(*begin.second)) {
            SendCollision(*begin.second, begin.first, -begin.impulse, flipped);
        }
    }
}

void PhysicsWorld::Impl::SendTrigger(Collider& self, const Ref<Collider>& other) {
    ForEachReceiver(self, other, [](Behaviour& behaviour, Collider& entered) {
        behaviour.OnTriggerEnter(entered);
    });
}

void PhysicsWorld::Impl::SendCollision(Collider& self, const Ref<Collider>& other, Vec3 impulse,
                                       std::span<const ContactPoint> contacts) {
    ForEachReceiver(self, other, [&](Behaviour& behaviour, Collider& hit) {
        // The contacts point into lists that the next step overwrites; a handler that needs them
        // later has to copy them.
        const Collision collision{hit, ObjectHit(hit), hit.attachedRigidbody(), impulse, contacts};
        behaviour.OnCollisionEnter(collision);
    });
}

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
    assert(current_ == nullptr && "one physics world at a time");
    current_ = this;
    hook_ = engine_.AddHook(FrameStage::PhysicsStep, [this] { Step(Time::fixedDeltaTime()); });
    // Components enabled before this world existed found none to report to, so they are collected
    // here. Bodies are queued themselves, since one without colliders would not be found through
    // Place. Nothing enters Bullet until the first refresh.
    for (Rigidbody* body : engine_.world().FindObjectsOfType<Rigidbody>()) {
        if (body->isActiveAndEnabled()) impl_->Queue(*body);
    }
    for (Collider* collider : engine_.world().FindObjectsOfType<Collider>()) {
        if (collider->isActiveAndEnabled()) impl_->enabled.emplace_back(collider);
    }
}

PhysicsWorld::~PhysicsWorld() {
    engine_.RemoveHook(hook_);
    // The components own these states and may outlive the world, so each object is taken out while
    // the world still exists. Release and RemoveStandalone shorten the lists, hence the loops
    // until they are empty.
    while (!impl_->bodies.empty())
        impl_->Release(*impl_->bodies.back()->state_, *impl_->bodies.back());
    while (!impl_->standalone.empty()) impl_->RemoveStandalone(*impl_->standalone.back());
    for (const Ref<Rigidbody>& body : impl_->changed) {
        // A flag left set would make the next world's Queue ignore the body.
        if (body) body->state_->queued = false;
    }
    current_ = nullptr;
}

Vec3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    impl_->gravity = gravity;
    // Bullet passes this on to the bodies in the world, apart from those that opted out. Bodies
    // added later get it on entry.
    impl_->world.setGravity(ToBullet(gravity));
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit* hit, float maxDistance,
                           std::uint32_t layerMask, QueryTriggers triggers) {
    const float length = glm::length(direction);
    if (!(length > 1e-12f) || !(maxDistance > 0.0f)) return false;
    SyncTransforms();
    const Vec3 unit = direction / length;
    const float reach = std::min(maxDistance, kLongestRay);
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + unit * reach);
    ClosestHit closest(layerMask, triggers == QueryTriggers::Ignore, from, to);
    // The broadphase trees are walked here rather than by the world's ray test: it visits the
    // same objects, and a question without a hit to fill in ends at the first one.
    const btTransform fromFrame(btMatrix3x3::getIdentity(), from);
    const btTransform toFrame(btMatrix3x3::getIdentity(), to);
    const bool anyHit = hit == nullptr;
    for (const btDbvt& tree : impl_->broadphase.m_sets) {
        CastThrough(tree, fromFrame, toFrame, closest, anyHit, impl_->rayStack);
        if (anyHit && closest.collider) break;
    }
    if (!closest.collider) return false;
    if (hit) {
        hit->collider = closest.collider;
        hit->rigidbody = closest.collider->attachedRigidbody();
        hit->distance = closest.m_closestHitFraction * reach;
        hit->point = origin + unit * hit->distance;
        hit->normal = Normalized(FromBullet(closest.normal));
    }
    return true;
}

void PhysicsWorld::SyncTransforms() {
    Impl& impl = *impl_;
    if (impl.enabled.empty() && impl.changed.empty() &&
        Transform::changeCount() == impl.syncedChanges) {
        return;
    }
    // Refresh goes first, because Sync looks only at objects that are already in the world.
    impl.Refresh();
    impl.Sync();
}

// Makes the shapes under `root` ahead of time, so that the first placing finds them ready. They
// serve as long as the scale stays the same; at another scale EnsureShape asks for a new one.
void PhysicsWorld::PrepareShapes(GameObject& root) {
    for (Collider* collider : root.GetComponentsInChildren<Collider>(true)) {
        // A mesh collider without a mesh takes its filter's only when enabled.
        const auto* meshCollider = dynamic_cast<const MeshCollider*>(collider);
        if (meshCollider && !meshCollider->sharedMesh()) continue;
        impl_->EnsureShape(*collider);
    }
}

void PhysicsWorld::Step(float seconds) {
    Impl& impl = *impl_;
    SyncTransforms();
    for (Rigidbody* body : impl.bodies) impl.ApplyPending(*body);
    // With zero substeps Bullet takes the whole time as one step and does not split or save it up.
    impl.world.stepSimulation(seconds, 0);
    // Also refreshes the boxes of the bodies that moved, so rays before the next step see them.
    for (Rigidbody* body : impl.bodies) impl.WriteBack(*body);
    impl.CollectBegins();
    // Last, so that handlers find the new poses in the transforms and may remove objects while no
    // loop over the bodies is running.
    impl.Report();
}

void PhysicsWorld::ColliderEnabled(Collider& collider) {
    // Only listed: the object may still get its other components or a new parent before the
    // refresh decides where the collider belongs.
    impl_->enabled.emplace_back(collider);
}

// A standalone collider leaves the world at once, while a body keeps its old shape until its
// rebuild. The links to the body are cut here, so attachedRigidbody gives null from now on.
void PhysicsWorld::ColliderDisabled(Collider& collider) {
    ColliderState& state = *collider.state_;
    impl_->RemoveStandalone(collider);
    // Set for a riding trigger; the rebuild takes it off the body's list of riders.
    if (state.entry.body) {
        impl_->Queue(*state.entry.body);
        state.entry.body = nullptr;
    }
    if (state.owner) {
        impl_->Queue(*state.owner);
        state.owner = nullptr;
    }
}

void PhysicsWorld::BodyDisabled(Rigidbody& body) {
    BodyState& state = *body.state_;
    // Its colliders that stay active become static, or join a body further up.
    state.entry.ForEachCollider([&](Collider& collider) {
        if (collider.isActiveAndEnabled()) impl_->enabled.emplace_back(collider);
    });
    for (const Ref<Collider>& collider : state.riders) {
        if (collider && collider->isActiveAndEnabled()) impl_->enabled.push_back(collider);
    }
    // Comes last because it empties the lists read above. It also clears the colliders' owners,
    // without which Place would skip them at the next refresh.
    impl_->Release(state, body);
}

void PhysicsWorld::BodyChanged(Rigidbody& body) {
    // The change waits for the next refresh, at the latest the start of the next step.
    impl_->Queue(body);
}

}  // namespace lf
