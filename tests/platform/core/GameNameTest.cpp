#include <gtest/gtest.h>

#include "app/Runner.h"
#include "platform/core/GameName.h"

namespace lf {
namespace {

TEST(GameNameTest, FoldersAndVariablesFollowTheNameTheAppGives) {
    SetGameName("Road Fire");
    EXPECT_EQ(GameName(), "Road Fire");
    EXPECT_EQ(GameFolderName(), "road fire");
    EXPECT_EQ(GameVariablePrefix(), "ROAD FIRE");
    SetGameName(app::kGameName);
    EXPECT_EQ(GameName(), "Lanefire");
    EXPECT_EQ(GameFolderName(), "lanefire");
    EXPECT_EQ(GameVariablePrefix(), "LANEFIRE");
}

}  // namespace
}  // namespace lf
