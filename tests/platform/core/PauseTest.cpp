/*
 * Checks what Engine::Frame runs and which clocks move while a pause condition holds. The engine
 * asks the condition through a callable, so the tests pause and resume by changing a captured
 * variable. In the first test a probe component and stage hooks write to one journal, whose order
 * shows what ran.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Time.h"
#include "support/Harness.h"
#include "support/Probe.h"

namespace {

using namespace lf;

// Every driver's game frame is Engine::Frame, through the frame pacer; it must stand still while
// the game is paused.
TEST(Pause, APausedFrameRunsNoGameOnlyThePausedHooksAndTheDrawing) {
    // Declared before the harness, so it is destroyed after the world whose probe writes to it.
    std::vector<std::string> journal;
    lf::testing::Harness harness;
    Engine& engine = harness.engine();
    GameObject::Create("Probe").AddComponent<lf::testing::Probe>(journal, "game");
    harness.Frames(2);
    bool paused = true;
    engine.SetPausedWhile([&paused] { return paused; });
    engine.AddHook(FrameStage::Paused, [&] { journal.push_back("paused"); });
    engine.AddHook(FrameStage::Render, [&] { journal.push_back("render"); });
    engine.AddHook(FrameStage::Callbacks, [&] { journal.push_back("callbacks"); });
    // Drops what the probe wrote in the two frames above, leaving only the frames under test.
    journal.clear();
    const double gameTime = Time::time();
    const std::uint64_t frames = Time::frameCount();
    const double realTime = Time::realTimeSinceStart();

    EXPECT_FALSE(engine.Frame(0.25));
    EXPECT_EQ(journal, (std::vector<std::string>{"paused", "render"}));
    EXPECT_EQ(Time::time(), gameTime);
    EXPECT_EQ(Time::frameCount(), frames);
    EXPECT_DOUBLE_EQ(Time::realTimeSinceStart(), realTime + 0.25) << "real time runs on";

    paused = false;
    journal.clear();
    // The 0.02 seconds bring a single FixedUpdate: the 0.25 seconds spent paused are not caught up
    // afterwards.
    EXPECT_TRUE(engine.Frame(0.02));
    EXPECT_EQ(journal, (std::vector<std::string>{"game.FixedUpdate", "game.Update",
                                                 "game.LateUpdate", "render", "callbacks"}));
}

TEST(Pause, HeadlessSecondsCountOnlyGameTimeAndAnEndlessPauseEnds) {
    lf::testing::Harness harness;
    int pausedFrames = 0;
    // The pause ends itself: the Paused hook counts up to 45, and then the condition turns false.
    harness.engine().SetPausedWhile([&pausedFrames] { return pausedFrames < 45; });
    harness.engine().AddHook(FrameStage::Paused, [&pausedFrames] { ++pausedFrames; });
    harness.Seconds(1);
    EXPECT_EQ(pausedFrames, 45);
    EXPECT_NEAR(Time::time(), 1, 1e-9) << "a whole second of game on top of the pause";

    harness.engine().SetPausedWhile([] { return true; });
    harness.Seconds(1);
    // The 2.5 is one second of game plus 45 paused frames of a thirtieth each, 1.5 seconds. The
    // endless pause adds its maximum before Seconds gives up.
    EXPECT_NEAR(Time::realTimeSinceStart(), 2.5 + HeadlessDriver::kMaximumPausedSeconds, 1e-6);
}

}  // namespace
