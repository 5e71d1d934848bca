#include <gtest/gtest.h>

#include <vector>

#include "actors/CoinManager.h"
#include "content/Templates.h"
#include "platform/core/FramePacer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "player/DrivingScene.h"
#include "support/Harness.h"

namespace {

using namespace lf;
using drivingtest::DrivingScene;

constexpr double kGameFrame = 1.0 / 30.0;

// However often a window draws, the rules the game counts in frames count game frames.
class DrawingRate : public ::testing::TestWithParam<int> {
  protected:
    // Passes of the drawing rate for `seconds` of real time, smooth, after the pacer's start.
    static void Draw(FramePacer& pacer, double seconds) {
        const int passes = static_cast<int>(seconds * GetParam() + 0.5);
        for (int pass = 0; pass < passes; ++pass) pacer.Advance(1.0 / GetParam());
    }
    static FramePacer Smooth(Engine& engine) {
        FramePacer pacer(engine, kGameFrame);
        pacer.SetSmooth(true);
        return pacer;
    }
};

TEST_P(DrawingRate, ACoinTurnsSixtyDegreesASecond) {
    lf::testing::Harness harness(1, kGameFrame, true);
    harness.LoadScene("Wallet",
                      [] { GameObject::Create("Wallet").AddComponent<Tarvo::CoinManager>(0); });
    GameObject& coin =
        Instantiate(content::Templates().coin, Vec3(0, 0.7f, 50), IdentityRotation());
    FramePacer pacer = Smooth(harness.engine());
    pacer.Advance(0);
    const Quat before = coin.transform().rotation();
    const std::uint64_t frames = Time::frameCount();
    Draw(pacer, 1.0);
    EXPECT_EQ(Time::frameCount() - frames, 30u);
    EXPECT_NEAR(Angle(before, coin.transform().rotation()), 60, 0.5);
}

// The boost's speed, game frame by game frame, is the one of a run drawn once a game frame.
TEST_P(DrawingRate, ABoostDecaysAsWhenEveryGameFrameIsDrawn) {
    const auto speeds = [](bool paced) {
        DrivingScene scene;
        scene.PlayPastTheRamp();
        std::vector<float> speeds;
        scene.harness.engine().AddHook(FrameStage::Callbacks,
                                       [&] { speeds.push_back(scene.player->currentSpeed); });
        scene.Swipe(0, 300);
        if (paced) {
            FramePacer pacer = Smooth(scene.harness.engine());
            pacer.Advance(0);
            Draw(pacer, 2.0);
        } else {
            scene.harness.Frames(61);
        }
        return speeds;
    };
    const std::vector<float> drawnOnce = speeds(false);
    ASSERT_EQ(drawnOnce.back(), 60) << "back to the floor within the two seconds";
    EXPECT_EQ(speeds(true), drawnOnce);
}

// A swipe whose moves come over several pictures is one swipe: one lane.
TEST_P(DrawingRate, ASwipeOverSeveralPicturesChangesOneLane) {
    DrivingScene scene;
    scene.PlayPastTheRamp();
    FramePacer pacer = Smooth(scene.harness.engine());
    pacer.Advance(0);
    const Vec2 centre(Screen::width() * 0.5f, Screen::height() * 0.5f);
    scene.input().TouchDown(centre);
    for (int step = 1; step <= 4; ++step) {
        pacer.Advance(1.0 / GetParam());
        scene.input().TouchMove(centre + Vec2(50.0f * static_cast<float>(step), 0));
    }
    pacer.Advance(1.0 / GetParam());
    scene.input().TouchUp(centre + Vec2(200, 0));
    Draw(pacer, 0.7);
    EXPECT_NEAR(scene.x(), 4, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(FramesASecond, DrawingRate, ::testing::Values(20, 30, 60, 144));

}  // namespace
