#include <gtest/gtest.h>

#include <string>

#include "app/Autopilot.h"
#include "content/Scene.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "run/GameManager.h"
#include "support/Harness.h"

namespace {

// Half a frame of the fastest thing on the road (a rocket, a car flung by one) stays well
// inside this; half of any jump the game makes by placing things is far beyond it.
constexpr float kFurthestHalfFrame = 6;

// The drawn place halfway between the last two frames, where it lies too far from the latest
// one to be motion: something placed (a recycled tile, a pooled car, coin or obstacle put on
// the road, the revived vehicle) that would be drawn on its way there.
std::string Smear(const lf::Transform& transform) {
    const lf::Vec3 now = transform.position();
    const float away = glm::length(lf::Vec3(transform.DrawnMatrix(0.5f)[3]) - now);
    if (away < kFurthestHalfFrame) return {};
    return transform.gameObject().name() + " at z " + std::to_string(now.z) + " is drawn " +
           std::to_string(away) + " units away";
}

// The real scene, played by the autopilot through a crash, a revival and on: nothing it draws
// between two frames lies far from where the latest frame put it.
TEST(Placements, NothingTheRunPlacesIsDrawnOnItsWayThere) {
    lf::testing::Harness harness(3, 1.0 / 30.0, true);
    lf::Preferences::SetInt("firstTime", 1);
    content::RegisterScenes();
    lf::Scenes::LoadScene(content::kMainScene);
    harness.Frames(1);
    lf::app::Autopilot autopilot(harness.engine(), harness.platform().input(), 1);
    GameManager::Instance()->StartGame();

    int smears = 0;
    const double giveUpAt = lf::Time::time() + 600;
    double endAt = giveUpAt;
    while (lf::Time::time() < endAt) {
        harness.Frames(1);
        for (const lf::MeshRenderer* renderer : lf::MeshRenderer::enabledRenderers()) {
            const std::string smear = Smear(renderer->transform());
            if (!smear.empty() && ++smears <= 5) ADD_FAILURE() << smear;
        }
        if (const lf::Camera* camera = lf::Camera::main()) {
            const std::string smear = Smear(camera->transform());
            if (!smear.empty() && ++smears <= 5) ADD_FAILURE() << smear;
        }
        if (autopilot.revivals() > 0 && endAt == giveUpAt) endAt = lf::Time::time() + 20;
    }
    EXPECT_EQ(smears, 0);
    EXPECT_EQ(autopilot.revivals(), 1) << "the run went on after a revival";
}

}  // namespace
