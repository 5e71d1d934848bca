/*
 * Loads the real scene and checks that the references held by UIManager are filled in. The parts
 * are split into two lists: elements, which must be present and each a different object, and
 * others, which need only be present. Each entry pairs a name with a pointer to the common base
 * class, so one loop can compare unlike types by address and name the culprit on failure. The
 * lists are written by hand, so a part added to UIManager is covered once it is added here too.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "run/RunFixture.h"
#include "services/ShareUIController.h"
#include "ui/UIManager.h"

namespace {

using Named = std::pair<const char*, const lf::Object*>;

// Each screen's builder hands the screens controller its own parts: a part that none of them
// set would leave the controller a hole to fall into at the first screen that shows it, and two
// elements on one object would switch each other.
TEST(Interface, TheBuildersSetEveryPartOfTheScreensControllerEachItsOwn) {
    runtest::RealScene scene;
    // Taken after the scene is up, since the instance is dereferenced unchecked.
    const UIManager& ui = *UIManager::instance();
    // The parts that must not share an object; put a part here if showing or hiding it must leave
    // the rest alone.
    const std::vector<Named> elements = {
        {"mainCanvas", ui.mainCanvas.get()},
        {"characterSelectionUI", ui.characterSelectionUI.get()},
        {"header", ui.header.get()},
        {"title", ui.title.get()},
        {"newBestScore", ui.newBestScore.get()},
        {"playBtn", ui.playBtn.get()},
        {"restartBtn", ui.restartBtn.get()},
        {"menuButtons", ui.menuButtons.get()},
        {"dailyRewardBtn", ui.dailyRewardBtn.get()},
        {"rewardUI", ui.rewardUI.get()},
        {"settingsUI", ui.settingsUI.get()},
        {"soundOnBtn", ui.soundOnBtn.get()},
        {"soundOffBtn", ui.soundOffBtn.get()},
        {"musicOnBtn", ui.musicOnBtn.get()},
        {"musicOffBtn", ui.musicOffBtn.get()},
        {"smoothMotionOnBtn", ui.smoothMotionOnBtn.get()},
        {"smoothMotionOffBtn", ui.smoothMotionOffBtn.get()},
        {"tutorial", ui.tutorial.get()},
        {"swipeLR", ui.swipeLR.get()},
        {"swipeUp", ui.swipeUp.get()},
        {"rocketsPage", ui.rocketsPage.get()},
        {"cardsPage", ui.cardsPage.get()},
        {"velocityBoard", ui.velocityBoard.get()},
        {"velocityNote", ui.velocityNote.get()},
        {"watchRewardedAdBtn", ui.watchRewardedAdBtn.get()},
        {"storeUI", ui.storeUI.get()},
        {"shareUI", ui.shareUI.get()},
        {"card", ui.card.get()},
        {"finalCard", ui.finalCard.get()},
        {"runCoins", ui.runCoins.get()},
        {"revive", ui.revive.get()},
        {"boostText", ui.boostText.get()},
        {"rocket", ui.rocket.get()},
        {"bullet", ui.bullet.get()},
        {"pauseUI", ui.pauseUI.get()},
    };
    // These are tested for presence alone, so two of them may lead to the same object without
    // failing.
    const std::vector<Named> others = {
        {"playerController", ui.playerController.get()},
        {"score", ui.score.get()},
        {"bestScore", ui.bestScore.get()},
        {"coinText", ui.coinText.get()},
        {"dailyRewardBtnText", ui.dailyRewardBtnText.get()},
        {"velocityText", ui.velocityText.get()},
        {"shareUIController", ui.shareUIController.get()},
        {"scoreSlider", ui.scoreSlider.get()},
        {"boosterCountText", ui.boosterCountText.get()},
        {"boosterCountText1", ui.boosterCountText1.get()},
        {"BOOSTERMESSAGE", ui.BOOSTERMESSAGE.get()},
        {"shopvisit", ui.shopvisit.get()},
        {"runCoinsText", ui.runCoinsText.get()},
        {"cardsForCarsText", ui.cardsForCarsText.get()},
        {"maxspeed", ui.maxspeed.get()},
    };
    std::set<const lf::Object*> seen;
    for (const auto& [name, element] : elements) {
        EXPECT_NE(element, nullptr) << name;
        // The null test comes first, so a missing part is reported once as missing and not also as
        // shared. When two names hold the same object, insert fails for the later one, and that is
        // the name printed.
        EXPECT_TRUE(element == nullptr || seen.insert(element).second) << name << " is shared";
    }
    for (const auto& [name, part] : others) EXPECT_NE(part, nullptr) << name;
}

}  // namespace
