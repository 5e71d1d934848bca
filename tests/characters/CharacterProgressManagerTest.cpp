/*
 * Checks how many cards a run earns for each character and that the counts reach the preferences.
 * A test builds a showcase scene with stored cards and a first character, swaps through the
 * roster, then signals game over, which is when cards are given. Results are read from the
 * progress manager, the preferences and the log.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "characters/ShowcaseScene.h"
#include "platform/prefs/Preferences.h"
#include "run/GameEvents.h"

namespace {

using chartest::ShowcaseScene;
using lf::Preferences;

// The default of -1 tells a missing entry from a stored zero, so a character without cards must
// still have been written.
int StoredCards(int index) {
    return Preferences::GetInt("Char_" + std::to_string(index) + "_CardsAchieved", -1);
}

// The swap raises the event after moving the current character; the index given is ignored.
void Swap(ShowcaseScene& scene, int to) {
    scene.roster->SetCurrentCharacterIndex(to);
    GameEvents::HandleSwitchCharacter(to);
}

// Each count list is indexed by character. Cases that leave cardsBefore empty expect counting to
// start at zero.
struct AwardCase {
    const char* name;
    int firstCharacter;
    std::vector<int> swaps;
    int gameOvers;
    std::vector<int> cardsBefore;
    std::vector<int> cardsAfter;
    std::vector<std::string> logLines;
};

void PrintTo(const AwardCase& c, std::ostream* out) {
    *out << c.name;
}

class CardAward : public ::testing::TestWithParam<AwardCase> {};

TEST_P(CardAward, GivesTheReachedRangeItsCardsAndStoresThem) {
    const AwardCase& c = GetParam();
    ShowcaseScene scene(
        {.cards = c.cardsBefore, .firstCharacter = c.firstCharacter, .carousel = false});
    for (int to : c.swaps) Swap(scene, to);
    // Every game over pays for the whole range again. After swaps to 1, 2 and 3 the first gives 3,
    // 2 and 1 cards; the second would make 6, 4 and 2, but the targets 4 and 3 hold the first two
    // at 4 and 3.
    for (int i = 0; i < c.gameOvers; ++i) scene.cards->onGameover();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(scene.cards->characters[static_cast<std::size_t>(i)].cardsAchieved,
                  c.cardsAfter[static_cast<std::size_t>(i)])
            << "character " << i;
        EXPECT_EQ(StoredCards(i), c.cardsAfter[static_cast<std::size_t>(i)]) << "character " << i;
        EXPECT_EQ(Preferences::GetInt("Char_" + std::to_string(i) + "_Unlocked", -1),
                  i == 0 ? 1 : 0)
            << "character " << i;
    }
    // Other information lines are filtered out, and comparing the whole list then checks the
    // number of awards and their order, from the highest character down.
    std::vector<std::string> awarded;
    for (const std::string& line : scene.harness.log().Texts(lf::LogLevel::Info)) {
        if (line.starts_with("✅ Card added")) awarded.push_back(line);
    }
    EXPECT_EQ(awarded, c.logLines);
}

// The character reached gets one card and each one passed before it gets one more, so 0 to 2 gives
// character 2 one and character 1 two. The first character earns nothing. A count at its target
// stays there but is still logged, and one at the largest int must end at its target of 3 without
// overflowing.
INSTANTIATE_TEST_SUITE_P(
    Runs, CardAward,
    ::testing::Values(
        AwardCase{"NoSwap", 0, {}, 1, {}, {0, 0, 0, 0}, {}},
        AwardCase{"TwoSwaps",
                  0,
                  {1, 2},
                  1,
                  {},
                  {0, 2, 1, 0},
                  {"✅ Card added to character 2: 1/3", "✅ Card added to character 1: 2/4"}},
        // Round the roster and back to the first car: every car passed earns its cards.
        AwardCase{"WrapToZero",
                  0,
                  {1, 2, 3, 0},
                  1,
                  {},
                  {0, 3, 2, 1},
                  {"✅ Card added to character 3: 1/5", "✅ Card added to character 2: 2/3",
                   "✅ Card added to character 1: 3/4"}},
        AwardCase{"FirstAboveReached", 3, {1, 2}, 1, {}, {0, 0, 0, 0}, {}},
        AwardCase{"ReviveAndSecondGameOver",
                  0,
                  {1, 2, 3},
                  2,
                  {},
                  {0, 4, 3, 2},
                  {"✅ Card added to character 3: 1/5", "✅ Card added to character 2: 2/3",
                   "✅ Card added to character 1: 3/4", "✅ Card added to character 3: 2/5",
                   "✅ Card added to character 2: 3/3", "✅ Card added to character 1: 4/4"}},
        AwardCase{"AlreadyAtTarget",
                  0,
                  {1, 2},
                  1,
                  {0, 0, 3, 0},
                  {0, 2, 3, 0},
                  {"✅ Card added to character 2: 3/3", "✅ Card added to character 1: 2/4"}},
        AwardCase{"StoredCountAtTheLimit",
                  0,
                  {1, 2},
                  1,
                  {0, 0, 2147483647, 0},
                  {0, 2, 3, 0},
                  {"✅ Card added to character 2: 3/3", "✅ Card added to character 1: 2/4"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CharacterProgress, AFreshInstallationHasNoCardsAndOnlyCharacterZeroUnlocked) {
    ShowcaseScene scene({.carousel = false});
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(scene.cards->characters[i].cardsAchieved, 0) << i;
        EXPECT_EQ(scene.cards->characters[i].isUnlocked, i == 0) << i;
    }
    EXPECT_EQ(scene.cards->currentIndex, 0);
    EXPECT_EQ(scene.cards->firstIndex, 0);
}

TEST(CharacterProgress, AStoredFirstCharacterBelowTheRosterEarnsOnlyInsideIt) {
    // The stored first character lies below the roster, so the range from -2 to 1 has to be cut to
    // existing indexes. Character 1 is the one reached and gets a single card, and the warning
    // reports the range as it was before the cut.
    ShowcaseScene scene({.firstCharacter = -2, .carousel = false});
    Swap(scene, 1);
    scene.cards->onGameover();
    EXPECT_EQ(scene.cards->characters[1].cardsAchieved, 1);
    EXPECT_TRUE(scene.harness.log().Contains(lf::LogLevel::Warning,
                                             "Cards for characters -2 to 1: only 0 to 3 exist"));
}

}  // namespace
