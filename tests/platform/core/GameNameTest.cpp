/*
 * Sets a name with a space, checks its folder form (lower case, hyphen) and variable form (upper
 * case, underscore), then puts the app's own name back.
 */
#include <gtest/gtest.h>

#include "app/Runner.h"
#include "platform/core/GameName.h"

namespace lf {
namespace {

TEST(GameNameTest, FoldersAndVariablesFollowTheNameTheAppGives) {
    SetGameName("Sun Lane");
    EXPECT_EQ(GameName(), "Sun Lane");
    EXPECT_EQ(GameFolderName(), "sun-lane");
    EXPECT_EQ(GameVariablePrefix(), "SUN_LANE");
    SetGameName(app::kGameName);
    EXPECT_EQ(GameName(), "Lanefire");
    EXPECT_EQ(GameFolderName(), "lanefire");
    EXPECT_EQ(GameVariablePrefix(), "LANEFIRE");
}

}  // namespace
}  // namespace lf
