/*
 * Checks that HeadlessDriver stops early when a behaviour asks the engine to quit, and that
 * RunFrames returns the number of frames it really ran.
 */
#include <gtest/gtest.h>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Time.h"
#include "support/Harness.h"

namespace lf {
namespace {

class QuitOnThirdFrame : public Behaviour {
  public:
    void Update() override {
        if (Time::frameCount() == 3) Engine::Current().RequestQuit();
    }
};

TEST(HeadlessDriver, StopsAtTheEndOfTheFrameThatAskedToQuit) {
    testing::Harness harness;
    GameObject::Create("quitter").AddComponent<QuitOnThirdFrame>();
    HeadlessDriver driver(harness.engine());
    // The frame count is 3 during the third Update, and that frame is still completed and counted.
    EXPECT_EQ(driver.RunFrames(10), 3u);
    EXPECT_EQ(driver.RunFrames(10), 0u) << "a quit stays asked for";
}

}  // namespace
}  // namespace lf
