/*
 * Measures the time and heap allocations of a physics step on the same traffic twice: through the
 * lf components in OurLayerStep and straight on Bullet in BareBulletStep. Both take their cars
 * from Cars(), wrap them with Wrapped() and share the constants, but each sets its own box sizes,
 * so a change to those has to be made in both. PooledActivation instead switches objects on and
 * off before each frame. Every benchmark runs 200 steps before it starts to count, which leaves
 * the building of the scene out.
 */
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "SteadyFrames.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mesh.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace {

// The game's road in miniature: a long slab, 50 cars in five lanes driving both ways and
// looking 15 units ahead, the player between two lanes at 30 units a second, 20 triggers on
// its way. Everything wraps back after 1000 units so the scene stays the same for ever. The
// argument says whether the cars look ahead (50 rays a step) or not.
constexpr float kStep = 0.02f;
constexpr int kCars = 50;
constexpr int kTriggers = 20;
// The player jumps back by this much, the cars by twice as much. The 20 triggers, 50 units apart,
// fill exactly 1000 units, so their spacing stays even across the player's jump; change these
// numbers together.
constexpr float kWrap = 1000.0f;
constexpr float kPlayerSpeed = 30.0f;
constexpr float kRayLength = 15.0f;

struct CarPlan {
    lf::Vec3 start;
    float speed;  // signed along z
};

// Ten rows of five lanes. Car 7, for example, is in row 1, lane 2: x = -8 + 8 = 0, z = -1000 + 40
// + 14 = -946, speed 15 + 4 = 19. Lanes 0 and 1 drive towards negative z. The cars of a lane share
// one speed, so they stay 40 units apart.
std::vector<CarPlan> Cars() {
    std::vector<CarPlan> cars;
    for (int i = 0; i < kCars; ++i) {
        const int lane = i % 5;
        const float direction = lane < 2 ? -1.0f : 1.0f;
        cars.push_back({{-8.0f + 4.0f * lane, 1.0f, -kWrap + 40.0f * (i / 5) + 7.0f * lane},
                        direction * (15.0f + 2.0f * lane)});
    }
    return cars;
}

// Shifts by the full 2000 units past either end: 1000.3 becomes -999.7, while exactly 1000 stays.
// One shift is enough, as a step moves a car by less than half a unit.
float Wrapped(float z) {
    if (z > kWrap) return z - 2 * kWrap;
    if (z < -kWrap) return z + 2 * kWrap;
    return z;
}

// Like the game's behaviours, the cars and the player find their body once.
class Car : public lf::Behaviour {
  public:
    void Start() override { rigid = GetComponent<lf::Rigidbody>(); }
    void FixedUpdate() override {
        lf::Rigidbody& body = *rigid;
        lf::Vec3 next = body.position() + lf::Vec3(0, 0, speed * lf::Time::fixedDeltaTime());
        // The jump of nearly 2000 units is placed through the transform; only the ordinary small
        // move goes to MovePosition, so a wrap is not handed over as motion.
        if (Wrapped(next.z) != next.z) {
            next.z = Wrapped(next.z);
            transform().SetPosition(next);
        } else {
            body.MovePosition(next);
        }
        if (!looks) return;
        // The ray starts inside the car's own box and covers 15 units. The next car of the lane is
        // 40 units away, so the ray ends short of it.
        hits += lf::Physics::Raycast(body.position() + lf::Vec3(0, 0.5f, 0),
                                     {0, 0, speed > 0 ? 1.0f : -1.0f}, kRayLength);
    }
    float speed = 0;
    bool looks = true;
    long hits = 0;
    lf::Rigidbody* rigid = nullptr;
};

class Player : public lf::Behaviour {
  public:
    void FixedUpdate() override {
        if (transform().position().z > kWrap) {
            transform().SetPosition(transform().position() - lf::Vec3(0, 0, kWrap));
        }
        // Replaces all three components in each step, so the fall from gravity cannot build up and
        // friction cannot slow the player for long.
        rigid->SetVelocity({0, 0, kPlayerSpeed});
    }
    void Start() override { rigid = GetComponent<lf::Rigidbody>(); }
    lf::Rigidbody* rigid = nullptr;
};

void OurLayerStep(benchmark::State& state) {
    lf::Debug::SetConsoleEnabled(false);
    lf::Engine engine;
    lf::PhysicsWorld physics(engine);
    lf::Physics::SetGravity({0, -40, 0});

    lf::GameObject& road = lf::GameObject::Create("road");
    road.transform().SetPosition({0, -0.5f, 0});
    // The slab reaches 1050 units each way, 50 past the wrap points. Its top lies at y = 0, where
    // the player's box, centred at 0.75 and 1.5 high, just rests.
    road.AddComponent<lf::BoxCollider>().SetSize({24, 1, 2 * kWrap + 100});
    for (const CarPlan& plan : Cars()) {
        lf::GameObject& car = lf::GameObject::Create("car");
        car.transform().SetPosition(plan.start);
        car.AddComponent<lf::Rigidbody>().SetKinematic(true);
        car.AddComponent<lf::BoxCollider>().SetSize({2, 1.5f, 4});
        Car& driver = car.AddComponent<Car>();
        driver.speed = plan.speed;
        driver.looks = state.range(0) != 0;
    }
    lf::GameObject& player = lf::GameObject::Create("player");
    // Midway between the lanes at x = 0 and 4. With a player 1.6 wide and cars 2 wide, 0.2 units
    // stay free on either side, so it meets triggers but no car.
    player.transform().SetPosition({2, 0.75f, 0});
    auto& body = player.AddComponent<lf::Rigidbody>();
    body.SetConstraints(lf::MotionLocks::FreezeRotation);
    player.AddComponent<lf::BoxCollider>().SetSize({1.6f, 1.5f, 3.5f});
    player.AddComponent<Player>();
    for (int i = 0; i < kTriggers; ++i) {
        lf::GameObject& coin = lf::GameObject::Create("coin");
        coin.transform().SetPosition({2, 0.7f, 50.0f * i});
        auto& trigger = coin.AddComponent<lf::BoxCollider>();
        trigger.SetTrigger(true);
    }
    bench::RunSteadyFrames(state, engine, kStep, 200, "allocations_per_step");
}
BENCHMARK(OurLayerStep)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Pooled objects as the game recycles them: every step one parked car and one parked coin (a
// mesh trigger) come back to the road and one of each is parked, and the player drives on.
void PooledActivation(benchmark::State& state) {
    constexpr int kPooled = 20;
    lf::Debug::SetConsoleEnabled(false);
    lf::Engine engine;
    lf::PhysicsWorld physics(engine);
    lf::GameObject& road = lf::GameObject::Create("road");
    road.transform().SetPosition({0, -0.5f, 0});
    road.AddComponent<lf::BoxCollider>().SetSize({24, 1, 2 * kWrap + 100});
    auto coinMesh = std::make_shared<lf::Mesh>();
    for (int i = 0; i < 16; ++i) {
        const float angle = 2.0f * lf::kPi * static_cast<float>(i) / 16.0f;
        for (float z : {-0.1f, 0.1f})
            coinMesh->positions.push_back({std::cos(angle), std::sin(angle), z});
    }
    std::vector<lf::GameObject*> cars;
    std::vector<lf::GameObject*> coins;
    for (int i = 0; i < kPooled; ++i) {
        lf::GameObject& car = lf::GameObject::Create("car");
        car.transform().SetPosition({-4.0f + 4.0f * (i % 3), 1.0f, 10.0f * i});
        car.AddComponent<lf::Rigidbody>().SetKinematic(true);
        car.AddComponent<lf::BoxCollider>().SetSize({2, 1.5f, 4});
        cars.push_back(&car);
        lf::GameObject& coin = lf::GameObject::Create("coin");
        coin.transform().SetPosition({2, 0.7f, 10.0f * i + 5.0f});
        coin.AddComponent<lf::MeshCollider>().SetSharedMesh(coinMesh);
        coin.GetComponent<lf::MeshCollider>()->SetTrigger(true);
        coins.push_back(&coin);
        // Odd places start parked, so each pair (0 and 1, 2 and 3, ...) holds one active car and
        // one active coin. recycle() relies on this.
        if (i % 2) car.SetActive(false), coin.SetActive(false);
    }
    lf::GameObject& player = lf::GameObject::Create("player");
    player.transform().SetPosition({2, 0.75f, 0});
    player.AddComponent<lf::Rigidbody>().SetConstraints(lf::MotionLocks::FreezeRotation);
    player.AddComponent<lf::BoxCollider>().SetSize({1.6f, 1.5f, 3.5f});
    player.AddComponent<Player>();
    std::size_t next = 0;
    // Flips both places of a pair: the one in use is parked and the other returns, so ten cars and
    // ten coins stay active. next runs 0, 2, ... 18 and back to 0, which needs kPooled to be even.
    // A place flips once in ten steps, so the 200 warm-up steps flip each one 20 times.
    auto recycle = [&] {
        for (auto* pool : {&cars, &coins}) {
            (*pool)[next]->SetActive(!(*pool)[next]->activeSelf());
            (*pool)[(next + 1) % kPooled]->SetActive(!(*pool)[(next + 1) % kPooled]->activeSelf());
        }
        next = (next + 2) % kPooled;
        engine.Frame(kStep);
    };
    for (int i = 0; i < 200; ++i) recycle();
    const long long before = bench::allocations.load();
    for (auto _ : state) recycle();
    state.counters["allocations_per_step"] =
        static_cast<double>(bench::allocations.load() - before) /
        static_cast<double>(state.iterations());
}
BENCHMARK(PooledActivation)->Unit(benchmark::kMicrosecond);

// The closest hit that is not the casting car, whose box holds the ray's start.
struct ClosestPastCaster final : btCollisionWorld::ClosestRayResultCallback {
    ClosestPastCaster(const btVector3& from, const btVector3& to, const btCollisionObject& caster)
        : ClosestRayResultCallback(from, to), caster(&caster) {}
    // Turns the caster away by its address before the base class checks the collision filters, so
    // no exact ray test is run against it.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != caster && ClosestRayResultCallback::needsCollision(proxy);
    }
    const btCollisionObject* caster;
};

// The same world written straight on Bullet, as a careful hand would: the step refreshes only
// the boxes of the bodies that move, the player's box is refreshed once it has moved, and a
// car's look ahead skips the car itself.
void BareBulletStep(benchmark::State& state) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setForceUpdateAllAabbs(false);
    world.setGravity(btVector3(0, -40, 0));
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    // The body is owned by objects but not yet in the world, so callers can set flags and
    // activation before addRigidBody. Mass 0 makes it static for Bullet. The shape is only pointed
    // to and must outlive the body.
    auto addBody = [&](btCollisionShape* shape, float mass, btVector3 at) -> btRigidBody& {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        auto body = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape, inertia));
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        btRigidBody& added = *body;
        objects.push_back(std::move(body));
        return added;
    };

    // Bullet boxes take half extents, so this is the slab of 24 by 1 by 2100 units from
    // OurLayerStep; the car and player boxes are halved likewise.
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(12, 0.5f, kWrap + 50)));
    world.addRigidBody(&addBody(shapes.back().get(), 0, {0, -0.5f, 0}));

    shapes.push_back(std::make_unique<btBoxShape>(btVector3(1, 0.75f, 2)));
    btCollisionShape* carShape = shapes.back().get();
    std::vector<btRigidBody*> cars;
    std::vector<float> speeds;
    for (const CarPlan& plan : Cars()) {
        btRigidBody& car = addBody(carShape, 0, {plan.start.x, plan.start.y, plan.start.z});
        car.setCollisionFlags(car.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet leaves sleeping bodies out of the box refresh and the kinematic velocity update,
        // so the cars must stay awake. This has to come before addRigidBody, which puts a static
        // body to sleep unless deactivation is disabled.
        car.setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(&car);
        cars.push_back(&car);
        speeds.push_back(plan.speed);
    }

    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.8f, 0.75f, 1.75f)));
    btRigidBody& player = addBody(shapes.back().get(), 1, {2, 0.75f, 0});
    player.setAngularFactor(btVector3(0, 0, 0));
    player.setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(&player);

    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
    for (int i = 0; i < kTriggers; ++i) {
        auto trigger = std::make_unique<btCollisionObject>();
        trigger->setCollisionShape(shapes.back().get());
        trigger->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                   btCollisionObject::CF_NO_CONTACT_RESPONSE);
        trigger->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(2, 0.7f, 50.0f * i)));
        world.addCollisionObject(trigger.get());
        objects.push_back(std::move(trigger));
    }

    long hits = 0;
    const bool looks = state.range(0) != 0;
    auto step = [&] {
        for (std::size_t i = 0; i < cars.size(); ++i) {
            btRigidBody& car = *cars[i];
            btTransform pose = car.getWorldTransform();
            btVector3 next = pose.getOrigin() + btVector3(0, 0, speeds[i] * kStep);
            const float wrapped = Wrapped(next.z());
            if (wrapped != next.z()) {
                next.setZ(wrapped);
                // Bullet derives a kinematic body's velocity from the distance between its
                // interpolation transform and its world transform. Without this line a wrap would
                // count as about 2000 units in 0.02 s, some 100,000 units a second.
                car.setInterpolationWorldTransform(btTransform(pose.getRotation(), next));
            }
            car.setWorldTransform(btTransform(pose.getRotation(), next));
            if (!looks) continue;
            const btVector3 from = pose.getOrigin() + btVector3(0, 0.5f, 0);
            const btVector3 to = from + btVector3(0, 0, speeds[i] > 0 ? kRayLength : -kRayLength);
            ClosestPastCaster ray(from, to, car);
            world.rayTest(from, to, ray);
            hits += ray.hasHit();
        }
        btTransform pose = player.getWorldTransform();
        if (pose.getOrigin().z() > kWrap) {
            pose.getOrigin() -= btVector3(0, 0, kWrap);
            player.setWorldTransform(pose);
            player.setInterpolationWorldTransform(pose);
        }
        player.setLinearVelocity(btVector3(0, 0, kPlayerSpeed));
        // With zero substeps Bullet advances once by exactly kStep instead of cutting the time
        // into its default steps of 1/60 s.
        world.stepSimulation(kStep, 0);
        // Bullet refreshes the boxes before it moves the bodies, so without this the next step's
        // rays would meet the player's box where it was a step ago.
        world.updateSingleAabb(&player);
    };
    for (int i = 0; i < 200; ++i) step();

    const long long before = bench::allocations.load();
    for (auto _ : state) step();
    state.counters["allocations_per_step"] =
        static_cast<double>(bench::allocations.load() - before) /
        static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(hits);
    // objects is declared after world and so destroyed before it; the bodies must leave the world
    // first, or its destructor would reach freed ones. upcast returns null for the triggers, which
    // are plain collision objects.
    for (auto& object : objects) {
        if (auto* body = btRigidBody::upcast(object.get())) {
            world.removeRigidBody(body);
        } else {
            world.removeCollisionObject(object.get());
        }
    }
}
BENCHMARK(BareBulletStep)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
