/*
 * Checks how long an on-screen notice lives: it must survive a scene load, expire by itself and
 * vanish at once when told to.
 */
#include <gtest/gtest.h>

#include "app/ScreenshotNotice.h"
#include "platform/core/Scenes.h"
#include "support/Harness.h"

namespace lf::app {
namespace {

TEST(ScreenshotNotice, SaysWhereTheShotWentForAFewSecondsAcrossASceneLoad) {
    lf::testing::Harness harness(1, 1.0 / 30, true);
    ScreenshotNotice notice(harness.engine());
    harness.Frames(1);
    EXPECT_FALSE(notice.shown());
    notice.Show("Screenshot saved to\n/home/player/Pictures/Lanefire\nlanefire-1.png");
    harness.LoadScene("Another", [] {});
    // Two seconds after the load the notice must still show, and three more must end it, so its
    // life may last between about two and five seconds.
    harness.Seconds(2);
    EXPECT_TRUE(notice.shown()) << "kept across the scene load";
    EXPECT_EQ(notice.message(),
              "Screenshot saved to\n/home/player/Pictures/Lanefire\nlanefire-1.png");
    harness.Seconds(3);
    EXPECT_FALSE(notice.shown()) << "gone after a few seconds";
    notice.Show("again");
    notice.Hide();
    EXPECT_FALSE(notice.shown()) << "out of the way of the next screenshot";
}

}  // namespace
}  // namespace lf::app
