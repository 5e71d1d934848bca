/*
 * Runs the main scene for many simulated minutes and checks that its object counts do not creep
 * up. It counts objects by tag after the first frame, moves the camera along at the player's
 * speed, samples the counts at intervals and compares the peaks with the start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "actors/CoinManager.h"
#include "platform/core/World.h"
#include "run/RunFixture.h"

namespace {

using runtest::RealScene;
using namespace lf;

// The sanitizer build is many times slower; there the run is shorter.
#ifdef __SANITIZE_ADDRESS__
constexpr int kMinutes = 5;
#else
constexpr int kMinutes = 30;
#endif

std::map<std::string, int> CountByTag() {
    std::map<std::string, int> counts;
    for (Transform* transform : World::Current().FindObjectsOfType<Transform>(true)) {
        ++counts[transform->gameObject().tag()];
    }
    return counts;
}

TEST(MainScene, ALongHeadlessRunKeepsEveryObjectCountBounded) {
    RealScene scene;
    GameManager& manager = scene.manager();
    manager.StartGame();
    // The expected counts below scale with this number, so they follow a change of
    // initialPathNumber.
    const int tiles = manager.initialPathNumber + 1;
    const float speed = manager.playerSpeed;
    scene.harness.Frames(1);
    const std::map<std::string, int> start = CountByTag();
    std::map<std::string, int> peak;
    // At 30 frames a second, 30 minutes make 54000 frames.
    const int frames = kMinutes * 60 * 30;
    for (int frame = 0; frame < frames; ++frame) {
        // One thirtieth of the speed per frame adds up to one second's distance every 30 frames.
        scene.MoveCamera(speed / 30.0f);
        scene.harness.Frames(1);
        // Counting walks the whole world, so it is done on every 300th frame, starting with frame
        // 0: 180 samples in 30 minutes.
        if (frame % 300 != 0) continue;
        for (const auto& [tag, count] : CountByTag()) peak[tag] = std::max(peak[tag], count);
    }
    const std::map<std::string, int> last = CountByTag();
    EXPECT_EQ(last.at("Car"), 50) << "the car pool never ran dry";
    EXPECT_EQ(last.at("TreeAndRock"), 6 * tiles);
    // A tile holds at most one of each, so pools as large as the road never grow.
    EXPECT_GE(start.at("Rocket"), tiles);
    EXPECT_GE(start.at("Obstacle"), static_cast<int>(manager.obstaclePrefabs.size()) * tiles);
    for (const char* pooled : {"Gold", "Rocket", "Obstacle"}) {
        EXPECT_EQ(peak[pooled], start.at(pooled)) << pooled;
    }
    EXPECT_EQ(scene.Tiles().size(), static_cast<std::size_t>(tiles));
    EXPECT_GT(Tarvo::ScoreManager::Instance()->Score(), kMinutes * 100);
}

}  // namespace
