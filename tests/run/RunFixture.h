/*
 * Loads the real main scene for tests and gives them short ways to its camera, tiles and
 * containers. The lookups go through the current GameManager or main camera on each call, so
 * nothing found earlier is kept between calls.
 */
#pragma once

#include <string_view>
#include <vector>

#include "actors/CoinManager.h"
#include "ads/AdManager.h"
#include "content/Scene.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scenes.h"
#include "platform/render/Camera.h"
#include "player/CameraController.h"
#include "run/GameManager.h"
#include "run/ScoreManager.h"
#include "support/Harness.h"

namespace runtest {

// The real scene, loaded headless; nothing moves the camera unless a test does (its rig is
// switched off).
struct RealScene {
    // The harness is built before the body runs. Scenes must be registered before one is loaded,
    // and a frame passes before the main camera is looked up.
    explicit RealScene(std::uint64_t seed = 7) : harness(seed, 1.0 / 30.0, true) {
        content::RegisterScenes();
        lf::Scenes::LoadScene(content::kMainScene);
        harness.Frames(1);
        lf::Camera::main()->GetComponent<CameraController>()->SetEnabled(false);
    }
    GameManager& manager() { return *GameManager::Instance(); }
    // A game without adverts: a revival then needs none.
    void RemoveAdvertController() { lf::DestroyImmediate(AdManager::Instance()->gameObject()); }
    lf::Transform& camera() { return lf::Camera::main()->transform(); }
    void MoveCamera(float dz) { camera().SetPosition(camera().position() + lf::Vec3(0, 0, dz)); }
    // Returns tiles in child order, which matches road order only until recycling starts.
    std::vector<lf::Transform*> Tiles() {
        std::vector<lf::Transform*> tiles;
        for (lf::Transform* child : manager().transform().children()) {
            if (child->gameObject().name().ends_with("Road(Clone)")) tiles.push_back(child);
        }
        return tiles;
    }
    // The name must exist, since the result of Find is dereferenced unchecked.
    lf::Transform& Container(std::string_view name) { return *manager().transform().Find(name); }
    lf::Transform& activeCars() { return Container("ActiveCars"); }

    lf::testing::Harness harness;
};

}  // namespace runtest
