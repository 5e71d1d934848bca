/*
 * Keeps a card count and an unlocked flag for each roster index in the preferences, and raises the
 * counts when a run ends. Awake loads the records and subscribes to the switch event; each switch
 * refreshes the range from the first character to the furthest one reached. onGameover hands out
 * cards over that range and then saves, so its result depends on the last switch seen.
 */
#include "characters/CharacterProgressManager.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "characters/CharacterManager.h"
#include "platform/core/CreationRules.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/prefs/Preferences.h"
#include "run/GameEvents.h"

using namespace lf;

namespace {

// Records are stored by roster position, not by name, so reordering the roster hands the stored
// cards to other characters.
std::string CardsKey(int index) {
    return Format("Char_{0}_CardsAchieved", index);
}

std::string UnlockedKey(int index) {
    return Format("Char_{0}_Unlocked", index);
}

}  // namespace

void CharacterProgressManager::Awake() {
    TakeInstance(lf::SceneInstance<CharacterProgressManager>(), *this);
    LoadProgress();
    GameEvents::OnSwitchCharacter().Add(*this, &CharacterProgressManager::OnSwitchCharacter);
}

void CharacterProgressManager::OnDestroy() {
    GameEvents::OnSwitchCharacter().Remove(*this, &CharacterProgressManager::OnSwitchCharacter);
}

void CharacterProgressManager::LoadProgress() {
    for (int i = 0; i < static_cast<int>(characters.size()); ++i) {
        CharacterProgress& record = characters[static_cast<std::size_t>(i)];
        record.cardsAchieved = Preferences::GetInt(CardsKey(i), 0);
        // With nothing stored, only character 0 starts unlocked; a stored value other than 1 reads
        // as locked.
        record.isUnlocked = Preferences::GetInt(UnlockedKey(i), i == 0 ? 1 : 0) == 1;
    }
}

void CharacterProgressManager::SaveProgress() {
    for (int i = 0; i < static_cast<int>(characters.size()); ++i) {
        const CharacterProgress& record = characters[static_cast<std::size_t>(i)];
        Preferences::SetInt(CardsKey(i), record.cardsAchieved);
        Preferences::SetInt(UnlockedKey(i), record.isUnlocked ? 1 : 0);
    }
    Preferences::Save();
}

void CharacterProgressManager::OnSwitchCharacter(int) {
    OnCompleteFill();
}

void CharacterProgressManager::OnCompleteFill() {
    // The furthest car of the scene: a run that went round the whole roster back to the first
    // car still earns the cards of every car it passed.
    currentIndex = std::max(currentIndex, CharacterManager::Instance()->CurrentCharacterIndex());
    firstIndex = Preferences::GetInt(FIRST_CHARACTER_KEY, 0);
}

void CharacterProgressManager::onGameover() {
    if (currentIndex >= firstIndex) {
        // A stored first character outside the records (a roster that shrank) earns nothing.
        const int last = static_cast<int>(characters.size()) - 1;
        const int top = std::min(currentIndex, last);
        // With no records last is -1 while bottom is at least 0, so the loop below does not run.
        const int bottom = std::max(firstIndex, 0);
        if (top != currentIndex || bottom != firstIndex) {
            Debug::LogWarning(Format("Cards for characters {0} to {1}: only 0 to {2} exist",
                                     firstIndex, currentIndex, last));
        }
        // Earlier characters gain more: with first 2 and current 5, character 5 gains 1, 4 gains
        // 2, 3 gains 3 and 2 gains 4. The gain counts from currentIndex even when top was cut.
        for (int i = top; i >= bottom; --i) {
            CharacterProgress& record = characters[static_cast<std::size_t>(i)];
            if (record.isUnlocked) continue;
            // Summed wide: the stored count may be anything up to the largest int.
            record.cardsAchieved = static_cast<int>(std::min<std::int64_t>(
                record.cardsTarget, std::int64_t{record.cardsAchieved} + (currentIndex - i + 1)));
            Debug::Log(Format("✅ Card added to character {0}: {1}/{2}", i, record.cardsAchieved,
                              record.cardsTarget));
        }
    }
    SaveProgress();
}
