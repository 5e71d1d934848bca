/*
 * Checks how the road is built and kept going in the real scene: tiles, lamps, scenery, traffic,
 * pickups and obstacles. Each test builds its own RealScene, whose camera stays still until moved,
 * so the test decides when tiles fall behind and get recycled. Longer checks go through Drive,
 * which advances one tile per frame and records what appears. Objects are recognised by tag or by
 * clone name, and pooled ones by their parent: the car containers for traffic, the CoinManager's
 * transform for coins, pickups and obstacles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "actors/CarController.h"
#include "content/Tuning.h"
#include "platform/physics/Rigidbody.h"
#include "run/RunFixture.h"

namespace {

using runtest::RealScene;
using namespace lf;

constexpr float kTile = content::tuning::kTileLength;

// Distance on the ground plane; height is left out, so objects standing at different heights above
// the same spot count as touching.
float Flat(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Looks at direct children only, so anything nested deeper has to be counted through its own
// parent.
int CountTagged(const Transform& parent, std::string_view tag) {
    int count = 0;
    for (const Transform* child : parent.children()) count += child->gameObject().CompareTag(tag);
    return count;
}

// The expected scenery of 6 * n + 6 is six pieces for each of the n + 1 tiles. Pieces may hang
// under the shared container or under a tile, so both places are added up.
TEST(Road, LaysTilesSceneryAndLampsAsTheStartUpRuleSays) {
    RealScene scene;
    const int n = scene.manager().initialPathNumber;
    const std::vector<Transform*> tiles = scene.Tiles();
    ASSERT_EQ(tiles.size(), static_cast<std::size_t>(n + 1));
    int scenery = CountTagged(scene.Container("TreesAndRocks"), "TreeAndRock");
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_FLOAT_EQ(tiles[i]->position().z, kTile * i);
        scenery += CountTagged(*tiles[i], "TreeAndRock");
        std::string lamps;
        for (const Transform* child : tiles[i]->children()) {
            const std::string& name = child->gameObject().name();
            // Keeps the side in front of "Lamp" and appends it, so "LeftLamp(Clone)" gives "Left"
            // and a second lamp on the same tile would give "LeftLeft" and fail.
            if (name.ends_with("Lamp(Clone)")) lamps += name.substr(0, name.find("Lamp"));
        }
        const std::string expected = i == 3 ? "Left" : i == 6 ? "Right" : "";
        EXPECT_EQ(lamps, expected) << "tile " << i;
    }
    EXPECT_EQ(scenery, 6 * n + 6);
    EXPECT_EQ(CountTagged(scene.activeCars(), "Car"), 0) << "start-up places no traffic";
    EXPECT_EQ(CountTagged(scene.Container("UnactiveCars"), "Car"), 50);
}

// The Transform pointers taken at the start stay usable throughout, because recycling moves a tile
// instead of replacing it.
TEST(Road, RecyclesOnlyStrictlyBehindTheLineToOneTileAheadOfTheFarthest) {
    RealScene scene;
    std::vector<Transform*> tiles = scene.Tiles();
    const float farthest = tiles.back()->position().z;
    // The line is the camera's z - 15; the rearmost tile stands at z = 0.
    scene.camera().SetPosition({0, 9, 15});
    // With the camera at z = 15 the line is at 0, exactly on the rearmost tile. Several frames
    // pass so that a late recycling would show as well.
    scene.harness.Frames(3);
    EXPECT_FLOAT_EQ(tiles[0]->position().z, 0) << "on the line is not behind it";
    scene.camera().SetPosition({0, 9, 15.01f});
    scene.harness.Frames(1);
    EXPECT_FLOAT_EQ(tiles[0]->position().z, farthest + kTile);
    // The line jumps to 985, far past several tiles at once, yet a single frame may move only the
    // next one; tile 2 has to be still in its old place.
    scene.camera().SetPosition({0, 9, 1000});
    scene.harness.Frames(1);
    EXPECT_FLOAT_EQ(tiles[1]->position().z, farthest + 2 * kTile) << "one tile per frame";
    EXPECT_FLOAT_EQ(tiles[2]->position().z, 2 * kTile);
}

// Drives the camera one tile per frame and watches what each recycled tile gets.
struct Placements {
    std::vector<Vec3> cars;
    int tooClose = 0;
    std::set<std::string> obstacleKinds;
};

// One tile length per frame matches the recycling rate of one tile per frame, so the road keeps up
// with the camera. A car counts as newly placed when it was not among the active cars a frame
// earlier; one that was parked and comes back later is therefore recorded again.
Placements Drive(RealScene& scene, int frames) {
    Placements seen;
    std::set<const GameObject*> onRoad;
    std::set<const GameObject*> placed;
    for (int frame = 0; frame < frames; ++frame) {
        scene.MoveCamera(kTile);
        scene.harness.Frames(1);
        const std::vector<Transform*>& cars = scene.activeCars().children();
        // Filled before any car is examined, and becomes the reference for the next frame at the
        // end of this one.
        std::set<const GameObject*> now;
        for (const Transform* car : cars) now.insert(&car->gameObject());
        for (const Transform* car : cars) {
            if (onRoad.contains(&car->gameObject())) continue;
            seen.cars.push_back(car->position());
            for (const Transform* other : cars) {
                // Only a new car starts a comparison, but it is compared with all active cars. Two
                // new cars too close in the same frame add two to the count, which does no harm
                // because the tests expect zero.
                if (other != car && Flat(other->position(), car->position()) < 2) ++seen.tooClose;
            }
        }
        for (const Transform* tile : scene.Tiles()) {
            for (const Transform* item : tile->children()) {
                const GameObject& object = item->gameObject();
                if (!object.CompareTag("Obstacle") || !placed.insert(&object).second) continue;
                seen.obstacleKinds.insert(object.name());
            }
        }
        // The tile with the largest z is the one just recycled. It has to be searched for, since
        // child order need not follow road order once tiles have moved.
        const Transform* newest = scene.Tiles().front();
        for (const Transform* tile : scene.Tiles()) {
            if (tile->position().z > newest->position().z) newest = tile;
        }
        for (const Transform* item : newest->children()) {
            const GameObject& object = item->gameObject();
            // Only things the player can pick up or hit matter here; scenery and lamps may stand
            // near a car.
            if (!object.CompareTag("Gold") && !object.CompareTag("Rocket") &&
                !object.CompareTag("Obstacle")) {
                continue;
            }
            for (const Transform* car : cars) {
                if (Flat(car->position(), item->position()) < 2) ++seen.tooClose;
            }
        }
        placed.clear();
        onRoad = now;
    }
    return seen;
}

// Relies on Drive recording cars in the order they were placed. More than 100 cars are demanded
// first, so that the lane and distance checks cannot pass on an almost empty road.
TEST(Road, ConsecutiveCarsNeverShareALaneAndKeepTheirDistance) {
    RealScene scene;
    const Placements seen = Drive(scene, 300);
    ASSERT_GT(seen.cars.size(), 100u);
    EXPECT_NE(seen.cars.front().x, 0) << "previousCarPos starts at the origin";
    for (std::size_t i = 1; i < seen.cars.size(); ++i) {
        EXPECT_NE(seen.cars[i].x, seen.cars[i - 1].x) << "car " << i;
    }
    EXPECT_EQ(seen.tooClose, 0);
}

// The cases at 49 and 50 points sit on either side of the first threshold. Lower scores only
// forbid kinds that are not open yet, while 5000 points must also show each of the four, which 600
// frames give enough draws for.
TEST(Road, ObstacleKindsOpenUpEveryFiftyPoints) {
    struct Case {
        int score;
        std::set<std::string> allowed;
    };
    const std::vector<Case> cases = {
        {0, {"Cones(Clone)"}},
        {49, {"Cones(Clone)"}},
        {50, {"Cones(Clone)", "Roadblock(Clone)"}},
        {5000, {"Cones(Clone)", "Roadblock(Clone)", "ConcreteWall(Clone)", "Monster(Clone)"}},
    };
    for (const Case& c : cases) {
        RealScene scene(11);
        Tarvo::ScoreManager::Instance()->AddScore(c.score);
        const Placements seen = Drive(scene, 600);
        ASSERT_FALSE(seen.obstacleKinds.empty()) << c.score;
        for (const std::string& kind : seen.obstacleKinds) {
            EXPECT_TRUE(c.allowed.contains(kind)) << kind << " at score " << c.score;
        }
        if (c.score >= 5000) {
            EXPECT_EQ(seen.obstacleKinds, c.allowed);
        }
    }
}

// The CoinManager's object doubles as the parent of the parked coins, pickups and obstacles.
Transform& Wallet() {
    return Tarvo::CoinManager::Instance()->transform();
}

// Needs an exact name and an object that is itself switched off, so copies already handed out are
// not counted.
int ParkedNamed(std::string_view name) {
    int count = 0;
    for (const Transform* child : Wallet().children()) {
        count += !child->gameObject().activeSelf() && child->gameObject().name() == name;
    }
    return count;
}

TEST(Road, StartsWithItsCoinPickupAndObstaclePoolsParkedAndFull) {
    RealScene scene;
    GameManager& manager = scene.manager();
    const int tiles = manager.initialPathNumber + 1;
    // A tile holds at most one of each, so no pool is smaller than the road; the scene asks
    // for 15 coins.
    EXPECT_EQ(ParkedNamed(manager.goldPrefab->name() + "(Clone)"), std::max(15, tiles));
    EXPECT_EQ(ParkedNamed(manager.rocketPrefab->name() + "(Clone)"),
              std::max(manager.initialRocketCount, tiles));
    // Each kind needs at least one copy per tile, in case the draw picks the same kind everywhere.
    // The total is the larger of kinds times tiles and the configured count: four kinds on ten
    // tiles would need 40, so a configured 30 would be raised to 40.
    int obstacles = 0;
    for (const Template* kind : manager.obstaclePrefabs) {
        const int parked = ParkedNamed(kind->name() + "(Clone)");
        EXPECT_GE(parked, tiles) << kind->name();
        obstacles += parked;
    }
    EXPECT_EQ(obstacles, std::max(static_cast<int>(manager.obstaclePrefabs.size()) * tiles,
                                  manager.initialObstacleCount));
    // Counting by tag as well catches an obstacle that is active or carries an unexpected name,
    // which the count by name would miss.
    EXPECT_EQ(CountTagged(Wallet(), "Obstacle"), obstacles) << "nothing else is tagged so";
}

TEST(Road, AnEmptyCoinOrPickupPoolMakesOneMoreCopyUnderTheWallet) {
    struct Case {
        const char* tag;
        // A pointer to member function lets the same steps run for coins and for rockets.
        GameObject& (GameManager::*get)();
    };
    for (const Case& c : {Case{"Gold", &GameManager::GetRandomGold},
                          Case{"Rocket", &GameManager::GetRandomRocket}}) {
        RealScene scene;
        GameManager& manager = scene.manager();
        const int pooled = CountTagged(Wallet(), c.tag);
        std::set<const GameObject*> handedOut;
        // Nothing is handed back in between, so the set reaches the pool's size only if no copy is
        // given out twice.
        for (int i = 0; i < pooled; ++i) handedOut.insert(&(manager.*c.get)());
        EXPECT_EQ(handedOut.size(), static_cast<std::size_t>(pooled)) << c.tag;
        GameObject& grown = (manager.*c.get)();
        EXPECT_FALSE(handedOut.contains(&grown)) << c.tag;
        EXPECT_TRUE(grown.activeSelf());
        EXPECT_TRUE(grown.CompareTag(c.tag));
        EXPECT_EQ(grown.transform().parent(), &Wallet());
        // Copies handed out stay under the wallet until they are put on a tile, so the total is
        // the old pool plus the new copy.
        EXPECT_EQ(CountTagged(Wallet(), c.tag), pooled + 1);
    }
}

TEST(Road, AnEmptyObstaclePoolStillDressesTheRoad) {
    RealScene scene(11);
    // This score opens up every obstacle kind, so the final count can ask for all of them.
    Tarvo::ScoreManager::Instance()->AddScore(5000);
    // The pointers are collected first because DestroyImmediate changes the child list that the
    // loop above walks through.
    std::vector<GameObject*> parked;
    for (Transform* child : Wallet().children()) {
        if (child->gameObject().CompareTag("Obstacle")) parked.push_back(&child->gameObject());
    }
    for (GameObject* obstacle : parked) DestroyImmediate(*obstacle);
    ASSERT_EQ(CountTagged(Wallet(), "Obstacle"), 0);
    const Placements seen = Drive(scene, 600);
    EXPECT_EQ(seen.obstacleKinds.size(), scene.manager().obstaclePrefabs.size())
        << "a new copy of each kind when none was parked";
}

// Takes a car from the pool and puts it among the active traffic. Calls made in sequence also fix
// the child order, which decides which of two close cars is the later one.
GameObject& CarAt(GameManager& manager, Transform& road, Vec3 position) {
    GameObject& car = manager.GetRandomCar();
    car.transform().SetPosition(position);
    car.transform().SetParent(&road);
    return car;
}

// Half a tile is 15. c1 stands on c0 and moves to 115. c2 is close to c0 and moves to 115, where
// it meets c1 and moves on to 130. c3 is 8 units to the side, so it stays at 100.
TEST(Road, RepositioningMovesTheLaterOfTwoCloseCarsHalfATileOnePassOnly) {
    RealScene scene;
    Transform& road = scene.activeCars();
    GameObject& c0 = CarAt(scene.manager(), road, {0, 1, 100});
    GameObject& c1 = CarAt(scene.manager(), road, {0, 1, 100});
    GameObject& c2 = CarAt(scene.manager(), road, {0.5f, 1, 100});
    GameObject& c3 = CarAt(scene.manager(), road, {8, 1, 100});
    scene.manager().RepositionCarsToAvoidOverlap();
    EXPECT_FLOAT_EQ(c0.transform().position().z, 100);
    EXPECT_FLOAT_EQ(c1.transform().position().z, 115);
    EXPECT_FLOAT_EQ(c2.transform().position().z, 130) << "compared again at its new place";
    EXPECT_FLOAT_EQ(c3.transform().position().z, 100);
}

TEST(Road, ResetAllCarsParksTheTrafficAndPlacesFreshCarsOnTheTilesFacingTheirWay) {
    RealScene scene;
    Drive(scene, 40);
    ASSERT_GT(scene.activeCars().childCount(), 0);
    std::set<const GameObject*> before;
    for (const Transform* car : scene.activeCars().children()) before.insert(&car->gameObject());
    // At frequency 1 neither draw is left to chance: each tile gets a car and each car is a
    // reverse one.
    scene.manager().reverseCarFrequency = 1;
    scene.manager().carFrequency = 1;
    scene.manager().ResetAllCars();
    const std::vector<Transform*>& cars = scene.activeCars().children();
    EXPECT_EQ(cars.size(), scene.Tiles().size()) << "one car per tile at frequency 1";
    // Cars only change container, so active and parked ones still add up to the 50 made at
    // start-up.
    EXPECT_EQ(cars.size() + scene.Container("UnactiveCars").childCount(), 50u);
    std::vector<float> startZ;
    for (const Transform* car : cars) {
        const CarController& controller = *car->gameObject().GetComponent<CarController>();
        EXPECT_TRUE(controller.isReverseCar);
        EXPECT_NEAR(car->forward().z, -1, 1e-4) << "a reused car faces its new direction";
        startZ.push_back(car->position().z);
    }
    for (const Transform* parked : scene.Container("UnactiveCars").children()) {
        EXPECT_FALSE(parked->gameObject().activeSelf());
    }
    scene.harness.Frames(10);
    // cars refers to the live child list, which may have changed during the ten frames, so the
    // index is kept within both lists.
    for (std::size_t i = 0; i < cars.size() && i < startZ.size(); ++i) {
        EXPECT_LT(cars[i]->position().z, startZ[i]) << "and drives towards -z";
    }
}

// Requires a Rigidbody on the car; the result of GetComponent is used unchecked.
bool IsKinematic(const Transform& car) {
    return car.gameObject().GetComponent<Rigidbody>()->isKinematic();
}

// A revived car may stay dynamic while it is still on the road. Once it has been missing from the
// active cars for a frame it loses that exemption, and it has to be kinematic whenever it is seen
// again.
TEST(Road, TrafficLeftDynamicByARevivalIsKinematicAgainOnceParkedOrPlaced) {
    RealScene scene;
    scene.RemoveAdvertController();
    GameManager& run = scene.manager();
    run.StartGame();
    Drive(scene, 40);
    run.GameOver();
    run.RevivePlayer();  // at once, with no advert controller
    ASSERT_GT(scene.activeCars().childCount(), 0);
    std::set<const GameObject*> revived;
    for (const Transform* car : scene.activeCars().children()) {
        EXPECT_FALSE(IsKinematic(*car)) << "the revival hands the new traffic to the physics";
        revived.insert(&car->gameObject());
    }

    // Shrinks as revived cars leave the road, while revived stays complete so that a returning car
    // can be recognised.
    std::set<const GameObject*> stillOnTheRoad = revived;
    std::set<const GameObject*> placedAgain;
    for (int frame = 0; frame < 120; ++frame) {
        scene.MoveCamera(kTile);
        scene.harness.Frames(1);
        std::set<const GameObject*> onTheRoad;
        for (const Transform* car : scene.activeCars().children()) {
            const GameObject* object = &car->gameObject();
            onTheRoad.insert(object);
            if (stillOnTheRoad.contains(object)) continue;
            ASSERT_TRUE(IsKinematic(*car)) << "placed again, it drives as traffic";
            if (revived.contains(object)) placedAgain.insert(object);
        }
        std::erase_if(stillOnTheRoad,
                      [&](const GameObject* car) { return !onTheRoad.contains(car); });
    }
    for (const Transform* car : scene.Container("UnactiveCars").children()) {
        EXPECT_TRUE(IsKinematic(*car)) << "parked";
    }
    // Without at least one revived car returning, the checks in the loop would have said nothing
    // about reuse.
    EXPECT_FALSE(placedAgain.empty()) << "some of it came out of the pool again";
}

}  // namespace
