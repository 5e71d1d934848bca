/*
 * Builds the real scene with and without window keys and compares the text of the settings card's
 * key list.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/system/Application.h"
#include "platform/ui/Text.h"
#include "run/RunFixture.h"
#include "ui/UIManager.h"

namespace {

// The key list names F11 and F12 only where they reach the game: a browser keeps them.
TEST(SettingsPanel, ListsTheWindowKeysOnlyWhereTheGameGetsThem) {
    const std::string windowKeys = "F11   full screen      F12   screenshot\n";
    for (const bool hasWindowKeys : {true, false}) {
        SCOPED_TRACE(hasWindowKeys ? "window keys" : "no window keys");
        // Set before the scene is built, because the list is read without any later refresh.
        lf::Application::SetHasWindowKeys(hasWindowKeys);
        runtest::RealScene scene;
        const lf::Transform* keys =
            UIManager::instance()->settingsUI->transform().Find("Card/Keys");
        ASSERT_NE(keys, nullptr);
        const std::string& list = keys->gameObject().GetComponent<lf::Text>()->text;
        EXPECT_EQ(list.find(windowKeys) != std::string::npos, hasWindowKeys) << list;
        // Looks for each key by itself, since a partly reworded line would slip past the search
        // for the whole one.
        if (!hasWindowKeys) {
            EXPECT_EQ(list.find("F11"), std::string::npos) << list;
            EXPECT_EQ(list.find("F12"), std::string::npos) << list;
        }
        EXPECT_TRUE(list.starts_with("KEYS\nLEFT / RIGHT or A / D   change lane\n")) << list;
        // The window keys belong between the quit line and the pad line; without them those two
        // must meet directly.
        EXPECT_TRUE(list.ends_with("quit\n" + std::string(hasWindowKeys ? windowKeys : "") +
                                   "PAD   D-PAD, A press, B back, X fire"))
            << list;
    }
}

}  // namespace
