/*
 * Turns code-built meshes into the templates the scene is made of: road tiles, scenery, lamps,
 * traffic, coins and rocket pickups. Templates() runs Build() on its first call, and Build() calls
 * one factory per kind, apart from the obstacles, which ObstacleKinds() supplies. A factory
 * finishes its mesh first, then returns a Template whose lambda captures that mesh and fills in
 * the root object it is handed, so running the lambda again reuses the mesh. Colliders are sized
 * by hand to match the meshes, so a change to one usually needs the same change to the other.
 */
#include "content/Templates.h"

#include <memory>
#include <string>

#include "actors/CarController.h"
#include "actors/CoinController.h"
#include "actors/RocketPickup.h"
#include "actors/RotateY.h"
#include "content/Obstacles.h"
#include "content/Palette.h"
#include "content/Tuning.h"
#include "platform/core/GameObject.h"
#include "platform/core/MeshHolder.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "run/Lanes.h"

using namespace lf;
namespace pal = content::palette;
namespace tun = content::tuning;

namespace content {

namespace {

using MeshPtr = std::shared_ptr<Mesh>;

// Meshes carry their colours; one white material shows them as they are.
const std::shared_ptr<Material>& Painted() {
    // Created on the first call and then shared by the models that name no material of their own;
    // changing its properties would show on all of them.
    static const std::shared_ptr<Material> material = Material::Create("Painted");
    return material;
}

// The mesh must already carry its colours when the default material is used; a mesh built without
// them, such as the indicator lights, passes its own.
void AddModel(GameObject& object, const MeshPtr& mesh,
              const std::shared_ptr<Material>& material = Painted()) {
    object.AddComponent<MeshHolder>(mesh);
    object.AddComponent<MeshRenderer>(material);
}

// The road itself is the tile's first child: its bounds give the tile length.
MeshPtr RoadMesh(const std::string& name, Color ground) {
    // Heights here are in the road's own space: the asphalt is 0.5 thick and centred on zero, so
    // its surface is at 0.25.
    const float half = tun::kTileLength * 0.5f;
    const float top = 0.25f;
    MeshBuilder road;
    road.Add(BoxMesh({lanes::kRoadWidth, 0.5f, tun::kTileLength}), Vec3(0), pal::kAsphalt);
    // Dashes between neighbouring lanes.
    for (std::size_t lane = 1; lane < lanes::kCentres.size(); ++lane) {
        // The line lies half a lane before this lane's centre, on the border with the previous
        // one. Starting at lane 1 leaves no dash outside the first lane, and relies on the centres
        // running in ascending x.
        const float x = lanes::kCentres[lane] - lanes::kWidth * 0.5f;
        // With a tile of 30, half is 15 and the dashes are centred at -9, 0 and 9.
        for (float z : {-half * 0.6f, 0.0f, half * 0.6f}) {
            // The 0.02 thick paint is raised by 0.01, so it rests on the asphalt with its top 0.02
            // above it; level faces would flicker against each other.
            road.Add(BoxMesh({0.2f, 0.02f, 4}), {x, top + 0.01f, z}, pal::kLaneMark);
        }
    }
    // These edge positions are plain numbers and do not follow kRoadWidth, so a wider road needs
    // them moved too.
    for (float x : {-9.7f, 9.7f}) {
        road.Add(BoxMesh({0.3f, 0.02f, tun::kTileLength}), {x, top + 0.01f, 0}, pal::kLaneMark);
        // The kerb spans x from 10.0 to 10.4 on its side and rises 0.15 above the asphalt.
        road.Add(BoxMesh({0.4f, 0.3f, tun::kTileLength}), {x > 0 ? 10.2f : -10.2f, top, 0},
                 pal::kShoulder);
    }
    for (float x : {-tun::kLandCentreX, tun::kLandCentreX}) {
        // The land starts where the kerb ends: 26.4 - 32 / 2 = 10.4. Its top is at 0.2, a little
        // below the road surface at 0.25.
        road.Add(BoxMesh({tun::kLandWidth, 0.5f, tun::kTileLength}), {x, -0.05f, 0}, ground);
    }
    return road.Build(name);
}

// The root's y = 0 is the road surface, so the spots and anchors made here stand at height zero.
Template Tile(const std::string& name, Color ground) {
    const MeshPtr mesh = RoadMesh(name + "Mesh", ground);
    return Template(name, [mesh](GameObject& root) {
        GameObject& road = GameObject::Create("Road", root.transform());
        // Lowers the road by half its thickness, which brings its surface from 0.25 to 0 in tile
        // space.
        road.transform().SetLocalPosition({0, -0.25f, 0});
        AddModel(road, mesh);
        road.AddComponent<BoxCollider>().SetSize({lanes::kRoadWidth, 0.5f, tun::kTileLength});
        // The land beside the road is solid too, so a wreck that leaves the road stays on it.
        for (float x : {-tun::kLandCentreX, tun::kLandCentreX}) {
            GameObject& land = GameObject::Create("Land", root.transform());
            BoxCollider& box = land.AddComponent<BoxCollider>();
            box.SetSize({tun::kLandWidth, 0.5f, tun::kTileLength});
            // The top comes to -0.3 + 0.25 = -0.05, the same height as the visible land: 0.2 in
            // the mesh, less the road's 0.25 drop.
            box.SetCenter({x, -0.3f, 0});
        }
        for (float z : tun::kSpotRowZs) {
            for (float x : lanes::kCentres) {
                // One empty marker per lane and row, so two rows give twice as many spots as there
                // are lanes.
                GameObject& spot = GameObject::Create("Path", root.transform());
                spot.SetTag("Path");
                spot.transform().SetLocalPosition({x, 0, z});
            }
        }
        // Makes an empty child whose name and tag are the same text, leaving only its position to
        // matter.
        const auto anchor = [&root](const char* tag, Vec3 at) {
            GameObject& object = GameObject::Create(tag, root.transform());
            object.SetTag(tag);
            object.transform().SetLocalPosition(at);
        };
        anchor("LeftLand", {-tun::kLandX, 0, 0});
        anchor("RightLand", {tun::kLandX, 0, 0});
        anchor("LeftBarrier", {-tun::kBarrierX, 0, 0});
        anchor("RightBarrier", {tun::kBarrierX, 0, 0});
    });
}

// Scenery gets a model and a tag but no collider.
Template Scenery(const std::string& name, MeshPtr mesh) {
    return Template(name, [mesh](GameObject& root) {
        root.SetTag("TreeAndRock");
        AddModel(root, mesh);
    });
}

MeshPtr RoundTree() {
    MeshBuilder tree;
    tree.Add(CylinderMesh(0.4f, 3, 8), {0, 1.5f, 0}, pal::kBark);
    tree.Add(SphereMesh(2.2f, 10, 6), {0, 4.5f, 0}, pal::kLeaves);
    return tree.Build("RoundTree");
}

// Each tier overlaps the one below by 0.2, for example 1.8 to 3.4 and then 3.2 to 4.8, so no gap
// shows between them.
MeshPtr PineTree() {
    MeshBuilder tree;
    tree.Add(CylinderMesh(0.35f, 2, 6), {0, 1, 0}, pal::kBark);
    tree.Add(CylinderMesh(2.2f, 1.6f, 6), {0, 2.6f, 0}, pal::kPine);
    tree.Add(CylinderMesh(1.6f, 1.6f, 6), {0, 4.0f, 0}, pal::kPine);
    tree.Add(CylinderMesh(0.9f, 1.6f, 6), {0, 5.4f, 0}, pal::kPine);
    return tree.Build("PineTree");
}

// The flattened spheres reach below y = 0, the large one to 0.6 - 1.4 * 0.9 = -0.66, so the rock
// looks half buried. Name and colour are the only differences between the themes' boulders.
MeshPtr Boulder(const std::string& name, Color colour) {
    MeshBuilder rock;
    rock.Add(SphereMesh(1.4f, 7, 4), {0, 0.6f, 0}, colour, {0, 20, 0}, {1.5f, 0.9f, 1.1f});
    rock.Add(SphereMesh(0.8f, 6, 4), {1.3f, 0.3f, 0.6f}, colour, {0, 0, 0}, {1, 0.8f, 1});
    return rock.Build(name);
}

MeshPtr Cactus() {
    MeshBuilder cactus;
    cactus.Add(CylinderMesh(0.45f, 4, 8), {0, 2, 0}, pal::kCactus);
    cactus.Add(CylinderMesh(0.3f, 1.2f, 8), {0.8f, 2.6f, 0}, pal::kCactus);
    // Joins the raised arm to the trunk: it spans x from 0 to 0.8, ending at the arm's axis.
    cactus.Add(BoxMesh({0.8f, 0.4f, 0.4f}), {0.4f, 2.0f, 0}, pal::kCactus);
    cactus.Add(CylinderMesh(0.3f, 1.0f, 8), {-0.8f, 1.9f, 0}, pal::kCactus);
    cactus.Add(BoxMesh({0.8f, 0.4f, 0.4f}), {-0.4f, 1.5f, 0}, pal::kCactus);
    return cactus.Build("Cactus");
}

MeshPtr Mesa() {
    MeshBuilder mesa;
    mesa.Add(BoxMesh({4, 2, 3}), {0, 1, 0}, pal::kRedRock, {0, 15, 0});
    mesa.Add(BoxMesh({2.6f, 1.6f, 2}), {0.3f, 2.8f, 0}, pal::kRedRock, {0, 35, 0});
    return mesa.Build("Mesa");
}

// towardRoad is the sign of x that points at the road: 1 for a lamp on the left, -1 on the right.
// It mirrors the arm and the light, and any other size would stretch their offsets.
Template Lamp(const std::string& name, float towardRoad) {
    MeshBuilder lamp;
    lamp.Add(CylinderMesh(0.15f, 7, 8), {0, 3, 0}, pal::kMetal);
    lamp.Add(BoxMesh({2.6f, 0.15f, 0.15f}), {towardRoad * 1.2f, 6.4f, 0}, pal::kMetal);
    lamp.Add(BoxMesh({0.8f, 0.2f, 0.4f}), {towardRoad * 2.4f, 6.25f, 0}, pal::kLampLight);
    const MeshPtr mesh = lamp.Build(name);
    return Template(name, [mesh](GameObject& root) { AddModel(root, mesh); });
}

struct CarLook {
    const char* name;
    Color body;
    float cabinHeight;
    float cabinLength;
    bool roofSign;
};

// The origin is at the top of the lower body, where the cabin begins. The wheels reach down to
// -0.6 - 0.4 = -1, so a car stands on the road when its origin is 1 above it.
MeshPtr CarBody(const CarLook& look) {
    MeshBuilder car;
    car.Add(BoxMesh({2.2f, 0.8f, 4.4f}), {0, -0.4f, 0}, look.body);
    car.Add(BoxMesh({1.9f, look.cabinHeight, look.cabinLength}),
            {0, look.cabinHeight * 0.5f, -0.2f}, look.body);
    // Slightly wider than the cabin but shorter, so the glass shows only as side windows, 0.025
    // proud; its front and back stay hidden inside.
    car.Add(BoxMesh({1.95f, look.cabinHeight * 0.6f, look.cabinLength * 0.9f}),
            {0, look.cabinHeight * 0.55f, -0.2f}, pal::kGlass);
    for (float x : {-1.0f, 1.0f}) {
        for (float z : {-1.4f, 1.4f}) {
            // A quarter turn about z lays the upright cylinder on its side, with its axle across
            // the car.
            car.Add(CylinderMesh(0.4f, 0.3f, 10), {x, -0.6f, z}, pal::kTyre, {0, 0, 90});
        }
    }
    if (look.roofSign) {
        car.Add(BoxMesh({0.8f, 0.3f, 0.4f}), {0, look.cabinHeight + 0.15f, -0.2f},
                pal::kWhitePaint);
    }
    return car.Build(look.name);
}

// Front and rear lights of one side, tinted by their own material when they blink.
MeshPtr IndicatorMesh() {
    MeshBuilder lights;
    // The body ends at z = 2.2 and these boxes reach 2.235, so the lights stand just clear of the
    // paint at both ends.
    for (float z : {-2.21f, 2.21f}) lights.Add(BoxMesh({0.3f, 0.2f, 0.05f}), {0, 0, z});
    return lights.Build("Indicator");
}

Template Car(const CarLook& look) {
    const MeshPtr body = CarBody(look);
    const MeshPtr lights = IndicatorMesh();
    // Made once per look and given to both sides' lights, apart from the painted material so that
    // a tint cannot reach the body.
    const std::shared_ptr<Material> indicator = Material::Create("Indicator", pal::kIndicatorRest);
    return Template(look.name, [body, lights, indicator](GameObject& root) {
        root.SetTag("Car");
        AddModel(root, body);
        // Driven by code: kinematic moves, slides and tilts.
        Rigidbody& rigid = root.AddComponent<Rigidbody>();
        rigid.SetKinematic(true);
        rigid.SetConstraints(MotionLocks::FreezeRotationX | MotionLocks::FreezeRotationZ);
        BoxCollider& box = root.AddComponent<BoxCollider>();
        box.SetSize({2.2f, 1.6f, 4.4f});
        // The box spans y from -1.0 to 0.6, its bottom level with the wheels. Cabin height and
        // roof sign do not alter it.
        box.SetCenter({0, -0.2f, 0});
        const auto side = [&](const char* name, float x) -> GameObject& {
            GameObject& light = GameObject::Create(name, root.transform());
            light.transform().SetLocalPosition({x, -0.3f, 0});
            AddModel(light, lights, indicator);
            return light;
        };
        CarController& controller = root.AddComponent<CarController>();
        controller.leftIndicatorObject = side("LeftIndicator", -0.85f);
        controller.rightIndicatorObject = side("RightIndicator", 0.85f);
        controller.indicatorBlinkColor = pal::kIndicatorLit;
    });
}

Template Coin() {
    MeshBuilder coin;
    coin.Add(CylinderMesh(0.7f, 0.16f, 16), Vec3(0), pal::kGold, {90, 0, 0});
    // Thicker than the outer disc, 0.2 against 0.16, so the centre stands out by 0.02 on both
    // faces instead of being buried.
    coin.Add(CylinderMesh(0.45f, 0.2f, 16), Vec3(0), pal::kWarningYellow, {90, 0, 0});
    const MeshPtr mesh = coin.Build("Coin");
    return Template("Coin", [mesh](GameObject& root) {
        root.SetTag("Gold");
        AddModel(root, mesh);
        root.AddComponent<MeshCollider>().SetTrigger(true);
        root.AddComponent<CoinController>();
    });
}

// A spinning rocket in a trigger that the vehicle picks up by driving through it.
Template RocketPickup() {
    MeshBuilder rocket;
    rocket.Add(CylinderMesh(0.3f, 1.4f, 10), {0, 0, 0}, pal::kRocketRed);
    rocket.Add(SphereMesh(0.3f, 10, 6), {0, 0.7f, 0}, pal::kWhitePaint);
    for (float yaw : {0.0f, 120.0f, 240.0f}) {
        rocket.Add(WedgeMesh({0.08f, 0.5f, 0.5f}), {0, -0.5f, 0}, pal::kWarningYellow, {0, yaw, 0});
    }
    const MeshPtr mesh = rocket.Build("RocketPickup");
    return Template("RocketPickup", [mesh](GameObject& root) {
        root.SetTag("Rocket");
        root.AddComponent<SphereCollider>().SetTrigger(true);
        root.GetComponent<SphereCollider>()->SetRadius(1.2f);
        // The model is a child so that RotateY turns it alone, while the root keeps its
        // orientation and holds the trigger.
        GameObject& model = GameObject::Create("Model", root.transform());
        AddModel(model, mesh);
        model.AddComponent<RotateY>();
        // The leading :: is needed: inside this namespace the plain name means the factory
        // function, not the component.
        root.AddComponent<::RocketPickup>();
    });
}

GameTemplates Build() {
    GameTemplates all{
        .themes = {},
        .leftLamp = Lamp("LeftLamp", 1),
        .rightLamp = Lamp("RightLamp", -1),
        .coin = Coin(),
        .rocketPickup = RocketPickup(),
        .cars = {},
        .obstacles = {},
    };
    all.themes.push_back({Tile("MeadowRoad", pal::kGrass),
                          {Scenery("RoundTree", RoundTree()), Scenery("PineTree", PineTree()),
                           Scenery("Boulder", Boulder("Boulder", pal::kStone))}});
    all.themes.push_back({Tile("DesertRoad", pal::kSand),
                          {Scenery("Cactus", Cactus()), Scenery("Mesa", Mesa()),
                           Scenery("RedRock", Boulder("RedRock", pal::kRedRock))}});
    all.cars.push_back(Car({"Sedan", {0.85f, 0.12f, 0.14f, 1}, 0.7f, 2.3f, false}));
    all.cars.push_back(Car({"Van", {0.15f, 0.42f, 0.90f, 1}, 1.0f, 3.6f, false}));
    all.cars.push_back(Car({"Taxi", {0.98f, 0.78f, 0.10f, 1}, 0.7f, 2.3f, true}));
    all.obstacles = ObstacleKinds();
    return all;
}

}  // namespace

// The local static makes the first call do all the building, and later calls return the same
// object. Nothing that Build() runs may call this function, as re-entering the initialisation is
// undefined behaviour.
const GameTemplates& Templates() {
    static const GameTemplates all = Build();
    return all;
}

}  // namespace content
