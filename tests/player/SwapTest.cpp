/*
 * Checks how the vehicle swaps to the next character when the complete-fill event is raised: the
 * old model shrinks, the roster's index moves on, the preferences are written and the next model
 * grows in. The tests raise the event on a DrivingScene, let simulated time pass and then read the
 * roster, the model under the vehicle, the log or the preferences. They also cover the wrap at the
 * roster's end, stored indices outside it, a disabled vehicle and what reaches the database file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Format.h"
#include "platform/core/Mesh.h"
#include "platform/core/MeshHolder.h"
#include "platform/core/Template.h"
#include "platform/prefs/Preferences.h"
#include "player/DrivingScene.h"
#include "run/GameEvents.h"
#include "support/Listening.h"

namespace {

using drivingtest::DrivingScene;
using lf::Preferences;

// Roster indices before and after the swap, the comma-separated list of unlocked characters
// expected in the preferences, and the local scale at which the new model must settle.
struct SwapCase {
    int from;
    int to;
    const char* unlockedAfter;  // nullptr: the key is never written
    float scale;
};

void PrintTo(const SwapCase& c, std::ostream* out) {
    *out << "from " << c.from << " to " << c.to;
}

class CharacterSwap : public ::testing::TestWithParam<SwapCase> {};

// The swap is read at three moments after the fill: at 0.15 s the old model is still shrinking and
// index and keys are untouched, at 0.35 s both have changed and the switch event was raised once,
// and by 0.75 s only the new model is left, at its final scale.
TEST_P(CharacterSwap, ShrinksThenGrowsTheNextCharacterUnlockingItAndWritingTheKeys) {
    const SwapCase& c = GetParam();
    DrivingScene scene(c.from);
    std::vector<int> switched;
    const lf::testing::Listening listening(GameEvents::OnSwitchCharacter(),
                                           [&](int index) { switched.push_back(index); });
    CharacterManager& roster = *CharacterManager::Instance();
    scene.run->StartGame();
    scene.harness.Frames(1);  // the run's start replaces the model at the end of its frame
    lf::Transform& vehicle = scene.player->transform();
    // Taken after that frame, so that it is the run's model, and read only before the shrink ends,
    // because the swap removes this object.
    lf::Transform& oldModel = *vehicle.GetChild(0);

    GameEvents::HandleCompleteFill();
    scene.harness.Seconds(0.15);
    EXPECT_EQ(roster.CurrentCharacterIndex(), c.from) << "the index changes when the shrink ends";
    EXPECT_NE(oldModel.localScale().x, PlayerController::ModelScale(c.from))
        << "shrinking (an in-back ease swells a little first)";
    EXPECT_FALSE(Preferences::HasKey("LastSwitchedCharacterIndex"));

    scene.harness.Seconds(0.2);
    EXPECT_EQ(roster.CurrentCharacterIndex(), c.to);
    EXPECT_EQ(Preferences::GetInt("LastSwitchedCharacterIndex", -1), c.to);
    // Character 0 counts as unlocked even while the key is missing. That is why the wrap to 0
    // writes no list, and why the first new character yields "0,4" and not "4".
    EXPECT_EQ(Preferences::HasKey("UnlockedCharacters"), c.unlockedAfter != nullptr);
    if (c.unlockedAfter) {
        EXPECT_EQ(Preferences::GetString("UnlockedCharacters", ""), c.unlockedAfter);
    }
    EXPECT_EQ(roster.SavedCharacterIndex(), c.from) << "the saved choice is left alone";
    EXPECT_EQ(switched, std::vector<int>{c.to});

    scene.harness.Seconds(0.4);
    ASSERT_EQ(vehicle.childCount(), 1) << "the old model is gone";
    const lf::Transform& model = *vehicle.GetChild(0);
    const std::string name = roster.characters[c.to]->name();
    EXPECT_EQ(model.gameObject().name(), name + "(Clone)");
    EXPECT_NEAR(model.localScale().x, c.scale, 1e-5);
    EXPECT_EQ(model.localPosition(), lf::Vec3(0));

    const lf::LogCapture& log = scene.harness.log();
    EXPECT_TRUE(
        log.Contains(lf::Format("SwitchToNextCharacter() START --- Current Index: {0}", c.from)));
    EXPECT_TRUE(log.Contains(lf::Format(
        "SwitchToNextCharacter() MIDDLE --- Next Index after wrap-around check: {0}", c.to)));
    EXPECT_TRUE(log.Contains("SwitchToNextCharacter() END --- Character Instantiated: " + name));
}

INSTANTIATE_TEST_SUITE_P(
    AcrossTheRoster, CharacterSwap,
    ::testing::Values(SwapCase{3, 4, "0,4", 1},         // a new one is appended
                      SwapCase{16, 17, "0,17", 0.25f},  // the large models are shown small
                      SwapCase{19, 0, nullptr, 1}));    // the last wraps to 0, already listed

// The list stored before the swap, the starting index and the list expected in the file. The test
// expects index from + 1 without a wrap, so a case must not start at the last character.
struct SavedSwapCase {
    const char* unlockedBefore;  // nullptr: the key was never written
    int from;
    const char* unlockedAfter;
};

void PrintTo(const SavedSwapCase& c, std::ostream* out) {
    *out << "from " << c.from << (c.unlockedBefore ? ", already listed" : ", newly listed");
}

class CharacterSwapSaved : public ::testing::TestWithParam<SavedSwapCase> {};

TEST_P(CharacterSwapSaved, TheDatabaseFileItselfHoldsTheSwapOnceTheNextModelIsShown) {
    const SavedSwapCase& c = GetParam();
    DrivingScene scene(c.from);
    const std::filesystem::path file = scene.harness.TempDir() / "prefs.db";
    // The store is replaced after the scene was built, so the roster already holds its starting
    // index, and the file receives only what is written from here on.
    Preferences::Use(lf::PrefsStore::Open(file));
    if (c.unlockedBefore) Preferences::SetString("UnlockedCharacters", c.unlockedBefore);
    // Puts the starting list into the file before the swap. When that list already holds the new
    // character it stays the same, and only LastSwitchedCharacterIndex shows that the swap was
    // saved.
    Preferences::Save();

    GameEvents::HandleCompleteFill();
    scene.harness.Seconds(1);
    // A save moves the writes from the write-ahead log into the file; a copy of the file alone
    // holds only what was saved.
    const std::filesystem::path copy = scene.harness.TempDir() / "saved" / "prefs.db";
    // copy_file does not create missing directories, so the target's parent has to exist first.
    std::filesystem::create_directories(copy.parent_path());
    std::filesystem::copy_file(file, copy);
    Preferences::Use(lf::PrefsStore::OpenInMemory());  // closes the file
    const auto saved = lf::PrefsStore::Open(copy);
    EXPECT_EQ(saved->GetInt("LastSwitchedCharacterIndex", -1), c.from + 1);
    EXPECT_EQ(saved->GetString("UnlockedCharacters", ""), c.unlockedAfter);
}

INSTANTIATE_TEST_SUITE_P(UnlockedList, CharacterSwapSaved,
                         ::testing::Values(SavedSwapCase{nullptr, 3, "0,4"},  // it grows
                                           SavedSwapCase{"0,4", 3, "0,4"}));  // already there

// Waiting 1.5 s leaves half a second beyond the preparation, so the swap from 5 to 6 finds its
// model already built. Name and mesh must still be those of an ordinary instance.
TEST(CharacterSwapPreparation, TheNextModelIsBuiltAheadAndShownAsTheTemplateBuildsIt) {
    DrivingScene scene(5);
    scene.run->StartGame();
    scene.harness.Seconds(1.5);  // the next model is prepared a second after the start
    GameEvents::HandleCompleteFill();
    scene.harness.Seconds(1);
    const lf::GameObject& shown = scene.player->transform().GetChild(0)->gameObject();
    ASSERT_EQ(shown.name(), "Breeze(Clone)");
    const lf::MeshHolder* filter = shown.GetComponent<lf::MeshHolder>();
    ASSERT_TRUE(filter && filter->sharedMesh());
    EXPECT_FALSE(filter->sharedMesh()->positions.empty());
    // The meshes are compared by pointer: a model built ahead has to share the template's mesh,
    // not carry an equal copy.
    const lf::GameObject& direct = lf::Instantiate(*CharacterManager::Instance()->characters[6]);
    EXPECT_EQ(direct.GetComponent<lf::MeshHolder>()->sharedMesh(), filter->sharedMesh());
}

// A stored index outside the roster and the index expected after one swap: -3 leads to 1, as from
// character 0, and 25 leads to 0, as from the last character, 19.
struct OutsideCase {
    int stored;
    int next;
};

class SwapFromOutsideTheRoster : public ::testing::TestWithParam<OutsideCase> {};

TEST_P(SwapFromOutsideTheRoster, StepsOnFromTheCharacterShownWithAWarning) {
    DrivingScene scene(GetParam().stored);
    GameEvents::HandleCompleteFill();
    scene.harness.Seconds(1);
    EXPECT_EQ(CharacterManager::Instance()->CurrentCharacterIndex(), GetParam().next);
    EXPECT_EQ(scene.player->transform().GetChild(0)->gameObject().name(),
              CharacterManager::Instance()->characters[GetParam().next]->name() + "(Clone)");
    EXPECT_FALSE(scene.harness.log().Texts(lf::LogLevel::Warning).empty());
}

INSTANTIATE_TEST_SUITE_P(Stored, SwapFromOutsideTheRoster,
                         ::testing::Values(OutsideCase{-3, 1}, OutsideCase{25, 0}));

// The fill raised while the vehicle is disabled is lost, not kept for later: after enabling, one
// more fill leads from 2 to 3, not to 4.
TEST(CharacterSwapListening, FollowsTheVehiclesEnabledState) {
    DrivingScene scene(2);
    scene.player->SetEnabled(false);
    GameEvents::HandleCompleteFill();
    scene.harness.Seconds(1);
    EXPECT_EQ(CharacterManager::Instance()->CurrentCharacterIndex(), 2);
    scene.player->SetEnabled(true);
    GameEvents::HandleCompleteFill();
    scene.harness.Seconds(1);
    EXPECT_EQ(CharacterManager::Instance()->CurrentCharacterIndex(), 3);
}

}  // namespace
