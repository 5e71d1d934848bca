/*
 * Defines the fired rocket and the two explosions it can set off, each as a template built on
 * first use and kept for the process. The rocket's build step adds its mesh, trigger, flame and
 * RocketFire, and passes on the explosion templates. An explosion is a one-shot fire burst on the
 * root with a smoke burst on a child, and preparing it reserves pool blocks for both.
 */
#include "content/Rockets.h"

#include <memory>
#include <string>

#include "actors/RocketFire.h"
#include "content/Palette.h"
#include "content/Tuning.h"
#include "platform/core/BlockPool.h"
#include "platform/core/GameObject.h"
#include "platform/core/MeshHolder.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ProceduralMeshes.h"

using namespace lf;
namespace pal = content::palette;
namespace tun = content::tuning;

namespace content {

namespace {

// Lies along +z, nose first.
std::shared_ptr<Mesh> RocketMesh() {
    MeshBuilder rocket;
    // The quarter turn about x lays the cylinder along z, where it spans -0.8 to 0.8; the white
    // sphere then rounds off the front end.
    rocket.Add(CylinderMesh(0.25f, 1.6f, 10), Vec3(0), pal::kRocketRed, {90, 0, 0});
    rocket.Add(SphereMesh(0.25f, 10, 6), {0, 0, 0.8f}, pal::kWhitePaint);
    // The fins differ in roll alone, so they sit at quarter turns around the body's axis.
    for (float roll : {0.0f, 90.0f, 180.0f, 270.0f}) {
        rocket.Add(WedgeMesh({0.06f, 0.45f, 0.45f}), {0, 0, -0.6f}, pal::kWarningYellow,
                   {0, 0, roll});
    }
    return rocket.Build("Rocket");
}

void AddFlame(GameObject& rocket) {
    GameObject& flame = GameObject::Create("Flame", rocket.transform());
    flame.transform().SetLocalPosition({0, 0, -0.9f});
    // Turned round so that the particles stream out behind the rocket. As a child, the flame
    // travels with it.
    flame.transform().SetLocalRotation(EulerRotation({0, 180, 0}));
    ParticleSystem& trail = flame.AddComponent<ParticleSystem>();
    trail.emissionRate = 90;
    trail.startSpeed = 6;
    trail.startLifetime = 0.25f;
    trail.startSize = 0.35f;
    trail.coneAngle = 15;
    trail.startColor = {1.0f, 0.6f, 0.1f, 1};
    // 90 a second living 0.25 seconds is about 23 at once, which fits under this cap.
    trail.maxParticles = 32;
}

// Filled by position in this file, so swapping two numeric fields here would quietly change the
// effects.
struct BurstLook {
    Color colour;
    int count;
    float speed;
    float size;
    float lifetime;
};

void AddBurst(GameObject& object, const BurstLook& look) {
    ParticleSystem& burst = object.AddComponent<ParticleSystem>();
    // Without looping or steady emission, the burst is the sole source of particles and the effect
    // plays once.
    burst.looping = false;
    burst.emissionRate = 0;
    burst.burst = look.count;
    burst.startSpeed = look.speed;
    burst.startSize = look.size;
    burst.startLifetime = look.lifetime;
    burst.startColor = look.colour;
    burst.coneAngle = 180;
    // The same count sizes the pool blocks in ReserveParticles, so the two must change together.
    burst.maxParticles = look.count;
}

// More than a run's rockets can set off within an explosion's life.
constexpr std::size_t kExplosionsAtOnce = 8;

// Reserves one block per burst, each big enough for the full particle count. A fire of 60 asks for
// eight blocks of 60 particles.
void ReserveParticles(const BurstLook& look) {
    BlockPool::Reserve(static_cast<std::size_t>(look.count) * sizeof(Particle), kExplosionsAtOnce);
}

// A fireball with smoke rolling out behind it.
Template Explosion(const std::string& name, const BurstLook& fire) {
    // The smoke lives 1.6 seconds against 0.7 or less for the fire, so it is what decides how long
    // an explosion lasts.
    const BurstLook smoke{{0.3f, 0.3f, 0.32f, 0.9f}, 40, 5, 2.2f, 1.6f};
    return Template(
        name,
        [fire, smoke](GameObject& root) {
            AddBurst(root, fire);
            AddBurst(GameObject::Create("Smoke", root.transform()), smoke);
        },
        [fire, smoke] {
            ReserveParticles(fire);
            ReserveParticles(smoke);
        });
}

}  // namespace

const std::vector<Template>& ExplosionTemplates() {
    static const std::vector<Template> all = {
        Explosion("Explosion", {{1.0f, 0.55f, 0.1f, 1}, 60, 14, 1.4f, 0.7f}),
        Explosion("BigExplosion", {{1.0f, 0.85f, 0.3f, 1}, 80, 20, 1.8f, 0.6f}),
    };
    return all;
}

const Template& RocketTemplate() {
    // The lambda runs once, on the first call. The mesh and material it creates are captured by
    // the build step, so firing a rocket makes neither anew.
    static const Template rocket = [] {
        const std::shared_ptr<Mesh> mesh = RocketMesh();
        const std::shared_ptr<Material> painted = Material::Create("Rocket");
        return Template("Rocket", [mesh, painted](GameObject& root) {
            root.AddComponent<MeshHolder>(mesh);
            root.AddComponent<MeshRenderer>(painted);
            root.AddComponent<Rigidbody>().SetUseGravity(false);
            // With the thinnest obstacle (0.6 deep) it spans more than a step of flight (4
            // units), so it cannot pass through anything between two steps.
            CapsuleCollider& shape = root.AddComponent<CapsuleCollider>();
            shape.SetDirection(CapsuleCollider::Axis::Z);
            // Wider than the drawn body, whose radius is 0.25, so a near miss of the body can
            // still count as a hit.
            shape.SetRadius(0.4f);
            shape.SetHeight(tun::kRocketReach);
            shape.SetTrigger(true);
            AddFlame(root);
            RocketFire& fire = root.AddComponent<RocketFire>();
            fire.explosionEffects = ExplosionTemplates();
            // One that meets nothing ends well beyond the far end of the road.
            Destroy(root, tun::kRocketLifetime);
        });
    }();
    return rocket;
}

}  // namespace content
