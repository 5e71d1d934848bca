/*
 * Runs the tests with a listener that restores the process settings between them.
 */
#include <gtest/gtest.h>

#include "support/ProcessSettings.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new lf::testing::SettingsKeeper);
    return RUN_ALL_TESTS();
}
