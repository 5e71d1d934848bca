/*
 * Follows the smooth motion switch through a real scene: from its default, through a click that
 * turns it off and stores the choice, to a reloaded scene that applies it, and back on again. Each
 * step checks the application flag, the stored value and which of the two buttons shows.
 */
#include <gtest/gtest.h>

#include "content/Scene.h"
#include "platform/core/Scenes.h"
#include "platform/prefs/Preferences.h"
#include "platform/system/Application.h"
#include "platform/ui/Button.h"
#include "run/RunFixture.h"
#include "ui/UIManager.h"

namespace {

using lf::Application;

TEST(SmoothMotionSetting, IsOnUntilItsSwitchTurnsItOffWhichTheNextStartRemembers) {
    runtest::RealScene scene;
    EXPECT_TRUE(Application::smoothMotion()) << "on when nothing is stored";
    UIManager& screens = *UIManager::instance();
    screens.ShowSettingsUI();
    scene.harness.Frames(1);
    ASSERT_TRUE(screens.smoothMotionOnBtn->activeSelf());
    EXPECT_FALSE(screens.smoothMotionOffBtn->activeSelf());

    screens.smoothMotionOnBtn->GetComponent<lf::Button>()->Click();
    scene.harness.Frames(1);
    EXPECT_FALSE(Application::smoothMotion());
    // The fallback of -1 tells a stored 0 from nothing stored.
    EXPECT_EQ(lf::Preferences::GetInt(UIManager::kSmoothMotionKey, -1), 0);
    EXPECT_TRUE(screens.smoothMotionOffBtn->activeSelf());
    EXPECT_FALSE(screens.smoothMotionOnBtn->activeSelf());

    // A new start of the game reads the stored choice.
    Application::SetSmoothMotion(true);
    // The flag was just forced to true, so a false after the load can only come from the stored 0.
    lf::Scenes::LoadScene(content::kMainScene);
    scene.harness.Frames(2);
    EXPECT_FALSE(Application::smoothMotion());
    UIManager& next = *UIManager::instance();
    next.ShowSettingsUI();
    scene.harness.Frames(1);
    ASSERT_TRUE(next.smoothMotionOffBtn->activeSelf());
    next.smoothMotionOffBtn->GetComponent<lf::Button>()->Click();
    EXPECT_TRUE(Application::smoothMotion());
    EXPECT_EQ(lf::Preferences::GetInt(UIManager::kSmoothMotionKey, -1), 1);
}

}  // namespace
