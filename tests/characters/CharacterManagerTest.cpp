/*
 * Covers the character roster from its stored preferences to the model on the vehicle. RosterScene
 * writes the wallet and the chosen character, then loads a scene whose services take them up.
 * Tests on it cover choice, availability, ownership and purchase, while the unlocked list is
 * tested on preferences alone. The last group uses the driving scene to see which model a stored
 * index produces.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "actors/CoinManager.h"
#include "characters/Character.h"
#include "characters/CharacterManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/prefs/Preferences.h"
#include "player/DrivingScene.h"
#include "support/Harness.h"

namespace {

using lf::Preferences;

// Four characters: 0, a free one, and two for sale at 100 and 250 coins.
struct RosterScene {
    explicit RosterScene(int coins = 0, int storedCharacter = 0) : harness(1, 1.0 / 30.0, true) {
        // Both values must be stored before the scene loads, because the services are created
        // during the load and start from what they find.
        Preferences::SetInt(Tarvo::CoinManager::PPK_COINS, coins);
        Preferences::SetInt(CharacterManager::CURRENT_CHARACTER_KEY, storedCharacter);
        harness.LoadScene("Roster", [this] {
            lf::GameObject::Create("Wallet").AddComponent<Tarvo::CoinManager>();
            manager = &lf::GameObject::Create("Roster").AddComponent<CharacterManager>();
            for (const lf::Template& model : models) manager->characters.push_back(&model);
        });
    }
    static lf::Template Model(const char* name, int price, bool isFree) {
        // The builder outlives this call, so it copies its arguments. The name is copied as a
        // pointer only, which is why callers pass string literals.
        return lf::Template(
            name, [=](lf::GameObject& root) { root.AddComponent<Character>(name, price, isFree); });
    }

    // The manager holds pointers to these templates, so the vector must not grow or shrink after
    // the load. Being declared before the harness, it is also destroyed after it.
    std::vector<lf::Template> models = {Model("Starter", 0, false), Model("Gift", 500, true),
                                        Model("Cheap", 100, false), Model("Dear", 250, false)};
    lf::testing::Harness harness;
    CharacterManager* manager = nullptr;
};

TEST(CharacterManager, AFreshInstallHasCharacterZeroChosenAvailableAndOwned) {
    RosterScene scene;
    CharacterManager& roster = *scene.manager;
    EXPECT_EQ(roster.CurrentCharacterIndex(), 0);
    EXPECT_EQ(roster.SavedCharacterIndex(), 0);
    EXPECT_EQ(Preferences::GetString("UnlockedCharacters", "0"), "0");
    // Character 1 is free and therefore owned, yet it is not on the unlocked list and so not
    // available: the two answers are independent.
    const bool owned[] = {true, true, false, false};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(roster.IsAvailable(i), i == 0) << i;
        EXPECT_EQ(roster.IsOwned(i), owned[i]) << i;
    }
}

TEST(CharacterManager, TheFirstServiceStaysAndTakesTheStoredChoice) {
    RosterScene scene(0, 2);
    EXPECT_EQ(scene.manager->CurrentCharacterIndex(), 2);
    CharacterManager& second = lf::GameObject::Create("Again").AddComponent<CharacterManager>();
    EXPECT_FALSE(second.IsAlive());
    EXPECT_EQ(CharacterManager::Instance(), scene.manager);
    // Choice 3 is saved and choice 1 is not, so the reset must give 3, neither the unsaved 1 nor
    // the 2 stored at the start.
    scene.manager->SetCurrentCharacterIndex(3);
    scene.manager->SaveCurrentCharacter();
    scene.manager->SetCurrentCharacterIndex(1);
    scene.manager->ResetToSavedCharacter();
    EXPECT_EQ(scene.manager->CurrentCharacterIndex(), 3);
}

// One list before and after adding an index. With "0,12" the index 1 is no member, since only
// whole pieces between commas match, and adding it gives "0,12,1".
struct ListCase {
    const char* stored;
    int index;
    bool member;
    const char* afterAdding;
};

// GoogleTest finds this through the argument's namespace and uses it to describe the parameter, so
// it must stay beside the type.
void PrintTo(const ListCase& c, std::ostream* out) {
    *out << c.index << " in \"" << c.stored << "\"";
}

class UnlockedList : public ::testing::TestWithParam<ListCase> {};

TEST_P(UnlockedList, FindsWholePiecesAndAppendsOnlyWhatIsMissing) {
    const ListCase& c = GetParam();
    lf::testing::Harness harness;
    Preferences::SetString("UnlockedCharacters", c.stored);
    EXPECT_EQ(CharacterManager::IsInUnlockedList(c.index), c.member);
    CharacterManager::AddToUnlockedList(c.index);
    EXPECT_EQ(Preferences::GetString("UnlockedCharacters"), c.afterAdding);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, UnlockedList,
    ::testing::Values(ListCase{"0", 0, true, "0"}, ListCase{"0", 2, false, "0,2"},
                      ListCase{"0,,3", 0, true, "0,,3"}, ListCase{"0,,3", 3, true, "0,,3"},
                      ListCase{"0,,3", 1, false, "0,,3,1"}, ListCase{"0,12", 1, false, "0,12,1"},
                      ListCase{"", 0, false, ",0"}));

TEST(CharacterManager, AddingToTheDefaultListWritesNothingForZero) {
    lf::testing::Harness harness;
    // A missing key reads as "0", so zero is already a member and nothing is stored. Adding 3 then
    // writes the default along with it.
    CharacterManager::AddToUnlockedList(0);
    EXPECT_FALSE(Preferences::HasKey("UnlockedCharacters"));
    CharacterManager::AddToUnlockedList(3);
    EXPECT_EQ(Preferences::GetString("UnlockedCharacters"), "0,3");
}

TEST(CharacterManager, ABuyableCharacterIsAvailableUnownedAffordableAndHasItsCards) {
    RosterScene scene(100);
    CharacterManager& roster = *scene.manager;
    CharacterManager::AddToUnlockedList(1);
    CharacterManager::AddToUnlockedList(2);
    // The second argument is the cards held and the third the cards needed. Exactly 3 of 3 cards
    // and 100 of 100 coins are enough.
    EXPECT_TRUE(roster.IsBuyable(2, 3, 3));
    EXPECT_FALSE(roster.IsBuyable(2, 2, 3)) << "one card short";
    EXPECT_FALSE(roster.IsBuyable(3, 9, 3)) << "not available";
    // With character 3 now on the list and cards to spare, the price is the one condition left to
    // refuse it.
    CharacterManager::AddToUnlockedList(3);
    EXPECT_FALSE(roster.IsBuyable(3, 9, 3)) << "250 coins needed, 100 held";
    EXPECT_FALSE(roster.IsBuyable(1, 9, 3)) << "free: owned already";
    EXPECT_FALSE(roster.IsBuyable(0, 9, 0)) << "character 0 is owned";
}

TEST(Character, APurchaseAtExactlyTheBalanceSucceedsAndEmptiesTheWallet) {
    RosterScene scene(100);
    Character& cheap = scene.manager->CharacterAt(2);
    EXPECT_FALSE(cheap.IsUnlocked());
    EXPECT_TRUE(cheap.Unlock());
    EXPECT_EQ(Tarvo::CoinManager::Instance()->Coins(), 0);
    EXPECT_EQ(Preferences::GetInt("Cheap"), 1);
    EXPECT_TRUE(scene.manager->IsOwned(2));
    // The wallet is at 0 here, so success shows that the stored purchase is looked at before the
    // price.
    EXPECT_TRUE(cheap.Unlock()) << "bought already: nothing more to pay";
    EXPECT_FALSE(scene.manager->CharacterAt(3).Unlock()) << "250 is more than the wallet holds";
    EXPECT_EQ(Preferences::GetInt("Dear"), 0);
}

TEST(Character, AFreeCharacterCostsNothing) {
    RosterScene scene(1000);
    EXPECT_TRUE(scene.manager->CharacterAt(1).Unlock());
    EXPECT_EQ(Tarvo::CoinManager::Instance()->Coins(), 1000);
    // Ownership of a free character comes from its flag, so unlocking it leaves no purchase entry
    // under its name.
    EXPECT_FALSE(Preferences::HasKey("Gift"));
}

struct ModelCase {
    int stored;
    int shown;
    float scale;
};

void PrintTo(const ModelCase& c, std::ostream* out) {
    *out << "stored " << c.stored;
}

class VehicleModel : public ::testing::TestWithParam<ModelCase> {};

// The stored choice outside the roster (it may have shrunk) falls back inside it.
TEST_P(VehicleModel, IsTheCurrentCharacterHeldInsideTheRosterAtItsScale) {
    const ModelCase& c = GetParam();
    drivingtest::DrivingScene scene(c.stored);
    const auto expectModel = [&](const char* when) {
        lf::Transform& vehicle = scene.player->transform();
        // The newest model is the last child; an old one may still hang on the vehicle before it.
        lf::Transform& model = *vehicle.GetChild(vehicle.childCount() - 1);
        EXPECT_EQ(model.gameObject().name(),
                  CharacterManager::Instance()->characters[c.shown]->name() + "(Clone)")
            << when;
        EXPECT_EQ(model.localScale(), lf::Vec3(c.scale)) << when;
    };
    expectModel("set-up");
    scene.run->StartGame();
    // The run start replaces the model, and a frame passes before the old one is expected to be
    // gone.
    scene.harness.Frames(1);
    ASSERT_EQ(scene.player->transform().childCount(), 1) << "the old model went";
    expectModel("run start");
}

// Index 45 falls back to 19, the last entry, and -3 to 0. The cases also span both scales, 1 up to
// index 16 and 0.25 at 17 and 19.
INSTANTIATE_TEST_SUITE_P(Indexes, VehicleModel,
                         ::testing::Values(ModelCase{0, 0, 1}, ModelCase{16, 16, 1},
                                           ModelCase{17, 17, 0.25f}, ModelCase{19, 19, 0.25f},
                                           ModelCase{45, 19, 0.25f}, ModelCase{-3, 0, 1}));

}  // namespace
