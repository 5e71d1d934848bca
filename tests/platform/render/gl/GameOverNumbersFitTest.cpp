#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "GlFixture.h"
#include "characters/Character.h"
#include "characters/CharacterManager.h"
#include "content/Scene.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scenes.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/GlFont.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "run/GameManager.h"
#include "ui/UIManager.h"

namespace lf::testing {
namespace {

// The face every label of the interface is drawn in.
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kWidestNumber = "2147483647";

// The roster's names, widest first.
std::vector<std::string> WidestNames(const gl::Font& font) {
    CharacterManager& roster = *CharacterManager::Instance();
    std::vector<std::string> names;
    for (int i = 0; i < static_cast<int>(roster.characters.size()); ++i) {
        names.push_back(roster.CharacterAt(i).characterName);
    }
    std::sort(names.begin(), names.end(), [&font](const std::string& a, const std::string& b) {
        return font.Measure(a, 1) > font.Measure(b, 1);
    });
    return names;
}

// The game-over screen in the real window, each of its figures written at the widest it can
// be: ten digits for the coins and the cards, and the three widest car names with the most
// cards a game over can give each.
TEST_F(GlFixture, EveryFigureOfTheGameOverScreenFitsItsPlaceAtItsWidest) {
    ASSERT_TRUE(window);
    gl::Font font;
    ASSERT_TRUE(font.Load(kBoldFont));
    content::RegisterScenes();
    Scenes::LoadScene(content::kMainScene);
    driver->RunFrames(2);
    UIManager& screens = *UIManager::instance();
    screens.HideTutorial();
    screens.StartGame();
    driver->RunFrames(2);
    screens.EndGame();
    driver->RunSeconds(1.5);
    ASSERT_TRUE(screens.restartBtn->activeSelf());

    const int cars = static_cast<int>(CharacterManager::Instance()->characters.size());
    const std::vector<std::string> names = WidestNames(font);
    ASSERT_GE(names.size(), 3u);
    const std::string most = std::to_string(cars);
    screens.runCoinsText->text = kWidestNumber;
    screens.boosterCountText1->text = std::string("x ") + kWidestNumber;
    screens.BOOSTERMESSAGE->text = std::string("You have earned ") + kWidestNumber + " cards.";
    screens.cardsForCarsText->text = names[0] + " +" + most + ", " + names[1] + " +" + most + ", " +
                                     names[2] + " +" + most + " and " + most + " more";
    screens.cardsForCarsText->gameObject().SetActive(true);
    driver->RunFrames(1);

    for (const Text* text : {&*screens.runCoinsText, &*screens.boosterCountText1,
                             &*screens.BOOSTERMESSAGE, &*screens.cardsForCarsText}) {
        const Rect place = text->GetComponent<RectTransform>()->screenRect();
        const float scale = place.size.x / text->GetComponent<RectTransform>()->sizeDelta.x;
        const float width = font.Measure(text->text, text->fontSize * scale);
        EXPECT_LE(width, place.size.x) << text->gameObject().name() << ": " << text->text;
    }
    if (const char* folder = std::getenv("LANEFIRE_TEST_PICTURES")) {
        SavePng(Screenshot(), std::string(folder) + "/game-over-widest.png");
    }
}

}  // namespace
}  // namespace lf::testing
