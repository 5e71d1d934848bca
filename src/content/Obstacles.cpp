/*
 * Builds the obstacle templates out of procedural meshes. ObstacleKinds assembles a mesh for each
 * kind and hands it to Obstacle, whose template captures it, so copies made from one template
 * share that mesh and a single material. The build step gives the root its tag, kinematic body,
 * box collider and controller. The concrete wall wraps its plain template in a second one, which
 * adds a child trigger volume.
 */
#include "content/Obstacles.h"

#include <memory>
#include <string>

#include "actors/ObstacleController.h"
#include "actors/ObstacleNE.h"
#include "content/Palette.h"
#include "content/Tuning.h"
#include "platform/core/GameObject.h"
#include "platform/core/MeshHolder.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"

using namespace lf;
namespace pal = content::palette;

namespace content {

namespace {

using MeshPtr = std::shared_ptr<Mesh>;

// Obstacles stand with their origin 0.5 above the road, so their feet are at y = -0.5.
constexpr float kFeet = -0.5f;

// Created on the first call and kept for the life of the process. One material serves all kinds,
// since the colours are given part by part to the MeshBuilder.
const std::shared_ptr<Material>& Painted() {
    static const std::shared_ptr<Material> material = Material::Create("Obstacle");
    return material;
}

// The size is that of the collider and is independent of the mesh, so a change to one needs a look
// at the other.
Template Obstacle(const std::string& name, Vec3 size, MeshPtr mesh, bool isMonster = false) {
    return Template(name, [size, mesh, isMonster](GameObject& root) {
        root.SetTag("Obstacle");
        root.AddComponent<MeshHolder>(mesh);
        root.AddComponent<MeshRenderer>(Painted());
        root.AddComponent<Rigidbody>().SetKinematic(true);
        BoxCollider& box = root.AddComponent<BoxCollider>();
        box.SetSize(size);
        // Lifts the box by half its height from the feet, so its bottom stays at y = -0.5 whatever
        // the size. The monster's height of 3.0 gives a centre of 1.0 and a box from -0.5 to 2.5.
        box.SetCenter({0, kFeet + size.y * 0.5f, 0});
        root.AddComponent<ObstacleController>().isMonster = isMonster;
    });
}

// The outer bases reach 1.2 + 0.35 = 1.55 to either side, which stays within the collider's width
// of 3.2.
MeshPtr Cones() {
    MeshBuilder cones;
    for (float x : {-1.2f, 0.0f, 1.2f}) {
        cones.Add(BoxMesh({0.7f, 0.1f, 0.7f}), {x, kFeet + 0.05f, 0}, pal::kTyre);
        cones.Add(CylinderMesh(0.28f, 0.9f, 10), {x, kFeet + 0.55f, 0}, pal::kShoulder);
        cones.Add(CylinderMesh(0.22f, 0.15f, 10), {x, kFeet + 0.65f, 0}, pal::kWhitePaint);
    }
    return cones.Build("Cones");
}

MeshPtr Roadblock() {
    MeshBuilder block;
    for (float x : {-1.3f, 1.3f}) {
        block.Add(BoxMesh({0.2f, 1.6f, 0.2f}), {x, kFeet + 0.8f, 0}, pal::kMetal);
    }
    // Panels 0.64 wide at a spacing of 0.64 meet edge to edge, from -1.6 to 1.6. An odd count
    // gives both ends the same colour.
    for (int i = 0; i < 5; ++i) {
        block.Add(BoxMesh({0.64f, 0.5f, 0.15f}), {-1.28f + 0.64f * i, kFeet + 1.3f, 0},
                  i % 2 ? pal::kWhitePaint : pal::kShoulder);
    }
    return block.Build("Roadblock");
}

MeshPtr ConcreteWall() {
    MeshBuilder wall;
    wall.Add(BoxMesh({3.6f, 1.0f, 1.2f}), {0, kFeet + 0.5f, 0}, pal::kStone);
    wall.Add(BoxMesh({3.6f, 1.4f, 0.5f}), {0, kFeet + 1.7f, 0}, pal::kStone);
    // Slightly deeper than the slab it crosses (0.52 against 0.5), so the band stands out on both
    // faces instead of sharing their planes.
    wall.Add(BoxMesh({3.6f, 0.3f, 0.52f}), {0, kFeet + 1.5f, 0}, pal::kWarningYellow);
    return wall.Build("ConcreteWall");
}

// Faces +z, which the monster turns toward the vehicle.
MeshPtr Monster() {
    const Color skin{0.45f, 0.20f, 0.60f, 1};
    const Color belly{0.75f, 0.55f, 0.85f, 1};
    MeshBuilder monster;
    monster.Add(SphereMesh(1.3f, 14, 8), {0, kFeet + 1.5f, 0}, skin, {0, 0, 0}, {1, 1.15f, 0.9f});
    monster.Add(SphereMesh(0.8f, 12, 6), {0, kFeet + 1.3f, 0.6f}, belly, {0, 0, 0}, {1, 1, 0.6f});
    // The sign of x mirrors the paired parts, including their tilt; the factors on x spread them
    // by different amounts.
    for (float x : {-0.5f, 0.5f}) {
        monster.Add(SphereMesh(0.32f, 10, 6), {x, kFeet + 2.3f, 0.95f}, pal::kWhitePaint);
        monster.Add(SphereMesh(0.14f, 8, 4), {x, kFeet + 2.3f, 1.22f}, pal::kTyre);
        monster.Add(CylinderMesh(0.12f, 0.7f, 6), {x * 1.4f, kFeet + 3.1f, 0}, pal::kWarningYellow,
                    {0, 0, x > 0 ? -25.0f : 25.0f});
        monster.Add(CylinderMesh(0.3f, 0.6f, 8), {x * 1.3f, kFeet + 0.3f, 0.2f}, skin);
        monster.Add(CylinderMesh(0.18f, 1.1f, 6), {x * 2.7f, kFeet + 1.8f, 0.2f}, skin,
                    {0, 0, x > 0 ? 60.0f : -60.0f});
    }
    monster.Add(BoxMesh({1.0f, 0.15f, 0.1f}), {0, kFeet + 1.75f, 1.15f}, pal::kRocketRed);
    return monster.Build("Monster");
}

// A wider volume around the wall: a wreck that tumbles into it is thrown up and back.
void AddThrowVolume(GameObject& wall) {
    GameObject& volume = GameObject::Create("ThrowVolume", wall.transform());
    BoxCollider& box = volume.AddComponent<BoxCollider>();
    // Against the wall's own box this reaches 0.7 further to either side, 1.4 further to front and
    // back, and 0.6 higher.
    box.SetSize({5.0f, 3.0f, 4.0f});
    box.SetCenter({0, kFeet + 1.5f, 0});
    box.SetTrigger(true);
    volume.AddComponent<ObstacleNE>().forceStrength = tuning::kWallThrowStrength;
}

}  // namespace

std::vector<Template> ObstacleKinds() {
    std::vector<Template> kinds;
    kinds.push_back(Obstacle("Cones", {3.2f, 0.9f, 0.7f}, Cones()));
    kinds.push_back(Obstacle("Roadblock", {3.0f, 1.8f, 0.6f}, Roadblock()));
    // The second template holds a copy of this one, so it can still build the wall after this
    // function has returned.
    const Template plainWall = Obstacle("ConcreteWall", {3.6f, 2.4f, 1.2f}, ConcreteWall());
    kinds.push_back(Template("ConcreteWall", [plainWall](GameObject& root) {
        plainWall.Build(root);
        AddThrowVolume(root);
    }));
    kinds.push_back(Obstacle("Monster", {2.6f, 3.0f, 2.0f}, Monster(), true));
    return kinds;
}

}  // namespace content
