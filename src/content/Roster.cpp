/*
 * Turns a table of vehicle descriptions into the roster of character templates. Build walks the
 * table in order and gives each entry its index; Vehicle wraps the entry in a VehicleModel, which
 * assembles the mesh on first demand and then keeps it. Preparing a template builds that mesh
 * ahead of time, while building a copy attaches the shared mesh, the shared material and a
 * Character. The position in the table matters beyond display, because both the model's scale and
 * the card target are worked out from it.
 */
#include "content/Roster.h"

#include <memory>
#include <string>

#include "characters/Character.h"
#include "content/Palette.h"
#include "platform/core/GameObject.h"
#include "platform/core/MeshHolder.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "player/PlayerController.h"

using namespace lf;
namespace pal = content::palette;

namespace content {

namespace {

// What sets one vehicle apart. Sizes are in world units at full scale; the body's underside
// sits at y = -0.5, which is where the vehicle's collider ends.
enum class Top { Cabin, Pickup, Box, Open, Dome, Turret };

// The table fills this with designated initialisers, which must follow the order of declaration,
// so a field moved here has to move in the entries too. Fields with a default may be left out; a
// forgotten wheelRadius would become 0.
struct Look {
    // Not owned. The entries use string literals, so the pointer stays valid in the copies of a
    // Look that the templates keep.
    const char* name;
    int price = 0;
    bool isFree = false;
    Color body;
    Color accent;
    Vec3 chassis;  // width, height, length
    Top top;
    float wheelRadius;
    int axles = 2;
    bool spoiler = false;
    bool roofLight = false;
    bool stripes = false;
};

// Spreads the axles evenly between the two ends of the chassis and puts a tyre and hub on both
// sides. The tyres are centred on the chassis's side planes, so half their width stands outside
// the body.
void AddWheels(MeshBuilder& model, const Look& look, float underside) {
    // The distance from the middle to the outermost axle; the wheels there poke out by a tenth of
    // their radius past the chassis. A length of 4.0 with radius 0.4 gives 2.0 - 0.36 = 1.64.
    const float half = look.chassis.z * 0.5f - look.wheelRadius * 0.9f;
    const float x = look.chassis.x * 0.5f;
    const Mesh tyre = CylinderMesh(look.wheelRadius, 0.35f, 12);
    // Slightly wider than the tyre (0.37 against 0.35), so the hub shows on its outer face.
    const Mesh hub = CylinderMesh(look.wheelRadius * 0.5f, 0.37f, 8);
    for (int axle = 0; axle < look.axles; ++axle) {
        // A single axle sits in the middle, which also avoids dividing by zero. Four axles with
        // half = 1.75 land at about -1.75, -0.58, 0.58 and 1.75.
        const float z =
            look.axles == 1 ? 0.0f : -half + 2 * half * static_cast<float>(axle) / (look.axles - 1);
        for (float side : {-x, x}) {
            // The turn about z points the cylinder's axis sideways. Raising the centre by one
            // radius rests the tyre on the underside level, whatever its size.
            model.Add(tyre, {side, underside + look.wheelRadius, z}, pal::kTyre, {0, 0, 90});
            model.Add(hub, {side, underside + look.wheelRadius, z}, look.accent, {0, 0, 90});
        }
    }
}

// Adds what stands on the chassis, whose upper face is at height deck. Nearly all sizes are
// fractions of the chassis, so one shape suits vehicles of different proportions. A new Top value
// needs a case here, or the vehicle gets no top.
void AddTop(MeshBuilder& model, const Look& look, float deck) {
    const Vec3 c = look.chassis;
    switch (look.top) {
        case Top::Cabin:
            model.Add(BoxMesh({c.x * 0.85f, c.y * 0.8f, c.z * 0.5f}),
                      {0, deck + c.y * 0.4f, -c.z * 0.05f}, look.body);
            // Wider than the cabin but shorter, so the glass shows as side windows while the
            // cabin's own colour remains at the front and back.
            model.Add(BoxMesh({c.x * 0.87f, c.y * 0.5f, c.z * 0.45f}),
                      {0, deck + c.y * 0.45f, -c.z * 0.05f}, pal::kGlass);
            break;
        case Top::Pickup:
            // The cab covers -0.055 to 0.295 of the chassis length and the load bed -0.48 to
            // -0.08, which leaves a narrow gap between them.
            model.Add(BoxMesh({c.x * 0.9f, c.y * 0.9f, c.z * 0.35f}),
                      {0, deck + c.y * 0.45f, c.z * 0.12f}, look.body);
            model.Add(BoxMesh({c.x * 0.92f, c.y * 0.5f, c.z * 0.3f}),
                      {0, deck + c.y * 0.5f, c.z * 0.12f}, pal::kGlass);
            model.Add(BoxMesh({c.x * 0.9f, c.y * 0.3f, c.z * 0.4f}),
                      {0, deck + c.y * 0.15f, -c.z * 0.28f}, look.accent);
            break;
        case Top::Box:
            // The load reaches forward to 0.23 of the length and the cab starts at 0.26. The glass
            // below ends at 0.505, just in front of the cab's face at 0.48, and so reads as a
            // windscreen.
            model.Add(BoxMesh({c.x * 0.95f, c.y * 1.8f, c.z * 0.7f}),
                      {0, deck + c.y * 0.9f, -c.z * 0.12f}, look.accent);
            model.Add(BoxMesh({c.x * 0.9f, c.y * 0.8f, c.z * 0.22f}),
                      {0, deck + c.y * 0.4f, c.z * 0.37f}, look.body);
            model.Add(BoxMesh({c.x * 0.92f, c.y * 0.45f, c.z * 0.05f}),
                      {0, deck + c.y * 0.5f, c.z * 0.48f}, pal::kGlass);
            break;
        case Top::Open:
            model.Add(BoxMesh({c.x * 0.8f, c.y * 0.3f, 0.1f}), {0, deck + c.y * 0.15f, c.z * 0.15f},
                      pal::kGlass, {-20, 0, 0});
            // Partly sunk into the body: it spans from 0.15 of the chassis height below the deck
            // to 0.35 above it.
            model.Add(BoxMesh({c.x * 0.3f, c.y * 0.5f, c.z * 0.2f}),
                      {0, deck + c.y * 0.1f, -c.z * 0.1f}, look.accent);
            break;
        case Top::Dome:
            // Centred on the deck, so the chassis hides the lower part and a dome remains. The
            // scale flattens it to 0.8 and stretches it to 1.5 along the length.
            model.Add(SphereMesh(c.x * 0.42f, 14, 8), {0, deck, -c.z * 0.05f}, pal::kGlass,
                      {0, 0, 0}, {1, 0.8f, 1.5f});
            break;
        case Top::Turret:
            model.Add(CylinderMesh(c.x * 0.32f, c.y * 0.7f, 12),
                      {0, deck + c.y * 0.35f, -c.z * 0.1f}, look.accent);
            // Laid along z and half a chassis long, the barrel starts at the middle and ends level
            // with the front.
            model.Add(CylinderMesh(0.12f * c.x, c.z * 0.5f, 8), {0, deck + c.y * 0.4f, c.z * 0.25f},
                      look.accent, {90, 0, 0});
            break;
    }
}

// Assembles the parts at full scale around a fixed underside, then enlarges the finished mesh.
// Heights build on one another: a wheel radius of 0.4 puts the body's bottom at -0.5 + 0.32 =
// -0.18, and a chassis 0.7 high puts the deck at 0.52.
std::shared_ptr<Mesh> VehicleMesh(const Look& look, float scale) {
    MeshBuilder model;
    const Vec3 c = look.chassis;
    const float underside = -0.5f;
    // At 0.8 of the radius the body hangs a little below the axles, so it overlaps the wheels
    // instead of floating above them.
    const float bodyBottom = underside + look.wheelRadius * 0.8f;
    const float deck = bodyBottom + c.y;
    model.Add(BoxMesh(c), {0, bodyBottom + c.y * 0.5f, 0}, look.body);
    // Bumpers and lights, so the front reads from the chase camera as well as the back.
    model.Add(BoxMesh({c.x * 1.02f, c.y * 0.25f, 0.2f}), {0, bodyBottom + c.y * 0.2f, c.z * 0.5f},
              pal::kMetal);
    model.Add(BoxMesh({c.x * 1.02f, c.y * 0.25f, 0.2f}), {0, bodyBottom + c.y * 0.2f, -c.z * 0.5f},
              pal::kMetal);
    // Red lamps at -z and pale ones at +z mark the back and the front. They stand 0.05 out from
    // the chassis, and high enough to clear the bumpers.
    for (float side : {-0.35f, 0.35f}) {
        model.Add(BoxMesh({c.x * 0.2f, c.y * 0.2f, 0.06f}),
                  {side * c.x, bodyBottom + c.y * 0.65f, -c.z * 0.5f - 0.02f}, pal::kRocketRed);
        model.Add(BoxMesh({c.x * 0.2f, c.y * 0.2f, 0.06f}),
                  {side * c.x, bodyBottom + c.y * 0.65f, c.z * 0.5f + 0.02f}, pal::kLampLight);
    }
    if (look.stripes) {
        for (float x : {-0.12f, 0.12f}) {
            // The small excess in length and height keeps the stripes from sharing a plane with
            // the chassis faces, where the two colours would flicker.
            model.Add(BoxMesh({c.x * 0.1f, 0.03f, c.z * 1.001f}), {x * c.x, deck + 0.01f, 0},
                      look.accent);
        }
    }
    AddTop(model, look, deck);
    if (look.spoiler) {
        model.Add(BoxMesh({c.x * 1.05f, 0.08f, 0.5f}), {0, deck + 0.45f, -c.z * 0.45f},
                  look.accent);
        for (float x : {-0.35f, 0.35f}) {
            // The posts rise from the deck to just inside the plate above, so no gap shows.
            model.Add(BoxMesh({0.08f, 0.45f, 0.2f}), {x * c.x, deck + 0.22f, -c.z * 0.45f},
                      look.accent);
        }
    }
    if (look.roofLight) {
        // These factors repeat the heights AddTop gives the box and the cabin; a change there has
        // to be made here as well.
        const float roof = deck + c.y * (look.top == Top::Box ? 1.8f : 0.8f);
        model.Add(BoxMesh({0.35f, 0.18f, 0.3f}), {-0.2f, roof + 0.09f, 0}, pal::kRocketRed);
        model.Add(BoxMesh({0.35f, 0.18f, 0.3f}), {0.2f, roof + 0.09f, 0}, {0.2f, 0.4f, 1, 1});
    }
    AddWheels(model, look, underside);
    // A uniform scale leaves the normals as they are.
    std::shared_ptr<Mesh> mesh = model.Build(look.name);
    for (Vec3& position : mesh->positions) position *= scale;
    // The positions were changed directly, so bounds worked out before the scaling would be too
    // small for an enlarged model.
    mesh->RecalculateBounds();
    return mesh;
}

const std::shared_ptr<Material>& Painted() {
    static const std::shared_ptr<Material> material = Material::Create("Vehicle");
    return material;
}

// Built once, when the scene loads the roster; every copy shares it.
class VehicleModel {
  public:
    VehicleModel(const Look& look, float scale) : look_(look), scale_(scale) {}
    // Builds on the first call and returns the same mesh afterwards. The reference points into
    // this object and is valid as long as it lives.
    const std::shared_ptr<Mesh>& mesh() {
        if (!mesh_) mesh_ = VehicleMesh(look_, scale_);
        return mesh_;
    }

  private:
    Look look_;
    float scale_;
    std::shared_ptr<Mesh> mesh_;
};

Template Vehicle(const Look& look, int index) {
    // Built at the size it is shown: the vehicle's quarter scale brings it back.
    const auto model =
        std::make_shared<VehicleModel>(look, 1.0f / PlayerController::ModelScale(index));
    return Template(
        look.name,
        [model, look](GameObject& root) {
            root.AddComponent<MeshHolder>(model->mesh());
            root.AddComponent<MeshRenderer>(Painted());
            root.AddComponent<Character>(look.name, look.price, look.isFree);
        },
        [model] { model->mesh(); });
}

// Inserting or reordering entries shifts the indexes after that point, and with them the card
// targets and the model scales. Goliath, at index 17, is the first of the enlarged models.
std::vector<Template> Build() {
    const Color white{0.95f, 0.95f, 0.95f, 1};
    const Color black{0.1f, 0.1f, 0.12f, 1};
    // The second car is a beginner's first goal, within ten minutes of runs of 30 to 60
    // points; the others take hours of play (bench_economy measures both).
    const Look looks[] = {
        {.name = "Rookie",
         .isFree = true,
         .body = {0.9f, 0.2f, 0.2f, 1},
         .accent = white,
         .chassis = {2.0f, 0.7f, 4.0f},
         .top = Top::Cabin,
         .wheelRadius = 0.4f},
        {.name = "Dart",
         .price = 20,
         .body = {0.1f, 0.6f, 0.95f, 1},
         .accent = white,
         .chassis = {2.0f, 0.55f, 4.3f},
         .top = Top::Cabin,
         .wheelRadius = 0.38f,
         .spoiler = true,
         .stripes = true},
        {.name = "Hauler",
         .price = 150,
         .body = {0.3f, 0.55f, 0.25f, 1},
         .accent = {0.6f, 0.45f, 0.3f, 1},
         .chassis = {2.2f, 0.8f, 4.4f},
         .top = Top::Pickup,
         .wheelRadius = 0.5f},
        {.name = "Sunny",
         .isFree = true,
         .body = {1.0f, 0.8f, 0.1f, 1},
         .accent = black,
         .chassis = {2.0f, 0.7f, 4.0f},
         .top = Top::Cabin,
         .wheelRadius = 0.4f,
         .roofLight = true},
        {.name = "Patrol",
         .price = 500,
         .body = white,
         .accent = black,
         .chassis = {2.1f, 0.7f, 4.3f},
         .top = Top::Cabin,
         .wheelRadius = 0.42f,
         .roofLight = true,
         .stripes = true},
        {.name = "Medic",
         .price = 650,
         .body = white,
         .accent = {0.9f, 0.15f, 0.15f, 1},
         .chassis = {2.2f, 0.8f, 4.4f},
         .top = Top::Box,
         .wheelRadius = 0.45f,
         .roofLight = true},
        {.name = "Breeze",
         .price = 800,
         .body = {0.95f, 0.5f, 0.7f, 1},
         .accent = white,
         .chassis = {2.0f, 0.5f, 4.0f},
         .top = Top::Open,
         .wheelRadius = 0.4f},
        {.name = "Bolt",
         .price = 1000,
         .body = {0.6f, 0.95f, 0.2f, 1},
         .accent = black,
         .chassis = {2.1f, 0.5f, 4.4f},
         .top = Top::Dome,
         .wheelRadius = 0.4f,
         .spoiler = true,
         .stripes = true},
        {.name = "Courier",
         .price = 1200,
         .body = {0.95f, 0.55f, 0.1f, 1},
         .accent = {0.9f, 0.9f, 0.85f, 1},
         .chassis = {2.2f, 0.8f, 4.4f},
         .top = Top::Box,
         .wheelRadius = 0.45f,
         .axles = 3},
        {.name = "Ranger",
         .price = 1500,
         .body = {0.45f, 0.35f, 0.2f, 1},
         .accent = {0.2f, 0.2f, 0.2f, 1},
         .chassis = {2.2f, 0.9f, 4.0f},
         .top = Top::Cabin,
         .wheelRadius = 0.6f},
        {.name = "Phantom",
         .price = 1800,
         .body = black,
         .accent = {0.8f, 0.1f, 0.9f, 1},
         .chassis = {2.1f, 0.5f, 4.4f},
         .top = Top::Cabin,
         .wheelRadius = 0.38f,
         .spoiler = true,
         .stripes = true},
        {.name = "Glacier",
         .price = 2100,
         .body = {0.7f, 0.9f, 1.0f, 1},
         .accent = {0.2f, 0.5f, 0.9f, 1},
         .chassis = {2.1f, 0.6f, 4.2f},
         .top = Top::Dome,
         .wheelRadius = 0.42f},
        {.name = "Ember",
         .price = 2400,
         .body = {0.8f, 0.1f, 0.05f, 1},
         .accent = {1.0f, 0.6f, 0.1f, 1},
         .chassis = {2.0f, 0.5f, 4.4f},
         .top = Top::Open,
         .wheelRadius = 0.4f,
         .spoiler = true,
         .stripes = true},
        {.name = "Bulldog",
         .price = 2800,
         .body = {0.4f, 0.42f, 0.3f, 1},
         .accent = {0.25f, 0.28f, 0.2f, 1},
         .chassis = {2.3f, 0.7f, 4.4f},
         .top = Top::Turret,
         .wheelRadius = 0.45f,
         .axles = 3},
        {.name = "Lagoon",
         .price = 3200,
         .body = {0.1f, 0.7f, 0.65f, 1},
         .accent = white,
         .chassis = {2.1f, 0.6f, 4.2f},
         .top = Top::Pickup,
         .wheelRadius = 0.5f,
         .stripes = true},
        {.name = "Comet",
         .price = 3600,
         .body = {0.85f, 0.85f, 0.9f, 1},
         .accent = {0.1f, 0.3f, 0.9f, 1},
         .chassis = {2.0f, 0.45f, 4.4f},
         .top = Top::Dome,
         .wheelRadius = 0.36f,
         .spoiler = true,
         .stripes = true},
        {.name = "Titan",
         .price = 4000,
         .body = {0.2f, 0.25f, 0.6f, 1},
         .accent = {1.0f, 0.8f, 0.1f, 1},
         .chassis = {2.3f, 1.0f, 4.4f},
         .top = Top::Pickup,
         .wheelRadius = 0.7f,
         .roofLight = true},
        {.name = "Goliath",
         .price = 4500,
         .body = {0.55f, 0.1f, 0.1f, 1},
         .accent = {0.8f, 0.8f, 0.8f, 1},
         .chassis = {2.3f, 0.9f, 4.4f},
         .top = Top::Box,
         .wheelRadius = 0.5f,
         .axles = 3,
         .stripes = true},
        {.name = "Warden",
         .price = 5000,
         .body = {0.3f, 0.35f, 0.25f, 1},
         .accent = {0.15f, 0.15f, 0.15f, 1},
         .chassis = {2.3f, 0.7f, 4.4f},
         .top = Top::Turret,
         .wheelRadius = 0.5f,
         .axles = 4,
         .roofLight = true},
        {.name = "Nova",
         .price = 6000,
         .body = {1.0f, 0.3f, 0.6f, 1},
         .accent = {0.3f, 1.0f, 0.9f, 1},
         .chassis = {2.1f, 0.45f, 4.4f},
         .top = Top::Dome,
         .wheelRadius = 0.38f,
         .spoiler = true,
         .roofLight = true,
         .stripes = true},
    };
    std::vector<Template> roster;
    for (const Look& look : looks) {
        // The size is read before the entry is added, so the first vehicle gets index 0.
        roster.push_back(Vehicle(look, static_cast<int>(roster.size())));
    }
    return roster;
}

}  // namespace

// The first character needs no cards; after it the target grows by two per place: 3 at index 1, 5
// at index 2 and 39 at index 19. It goes by position alone, so a free character further along gets
// a target too.
int CardTarget(int index) {
    return index == 0 ? 0 : 1 + 2 * index;
}

// Built on the first call and unchanged afterwards, so pointers to its elements stay valid for the
// rest of the process.
const std::vector<Template>& Roster() {
    static const std::vector<Template> roster = Build();
    return roster;
}

}  // namespace content
