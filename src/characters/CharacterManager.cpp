/*
 * Answers which characters can be chosen, bought or are already owned. Availability comes from a
 * comma-separated list of indices in the preferences, ownership from the Character records, and
 * buying needs the first without the second, plus enough coins and cards. The records are inactive
 * copies of the roster templates, made when one is first asked for.
 */
#include "characters/CharacterManager.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "actors/CoinManager.h"
#include "characters/Character.h"
#include "platform/core/CreationRules.h"
#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/Preferences.h"

using namespace lf;

namespace {

constexpr std::string_view kDefaultUnlocked = "0";

// Visits "0", "3" and "12" for "0,3,12"; an empty list still gives one visit, with an empty piece.
template <class Visit>
void ForEachPiece(std::string_view list, Visit visit) {
    for (std::size_t start = 0;;) {
        const std::size_t comma = list.find(',', start);
        visit(list.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos) return;
        start = comma + 1;
    }
}

}  // namespace

int CharacterManager::SavedCharacterIndex() const {
    return Preferences::GetInt(CURRENT_CHARACTER_KEY, 0);
}

void CharacterManager::SetSavedCharacterIndex(int index) {
    Preferences::SetInt(CURRENT_CHARACTER_KEY, index);
    Preferences::Save();
}

int CharacterManager::CurrentRosterIndex() const {
    if (characters.empty()) return 0;
    const int last = static_cast<int>(characters.size()) - 1;
    // For a roster of 5, a saved 7 gives 4 and -1 gives 0. The field keeps its value, so the
    // warning repeats with each call.
    const int index = std::clamp(currentCharacterIndex_, 0, last);
    if (index != currentCharacterIndex_) {
        Debug::LogWarning(Format("Current character {0} is outside the roster of {1}; using {2}",
                                 currentCharacterIndex_, last + 1, index));
    }
    return index;
}

void CharacterManager::Awake() {
    currentCharacterIndex_ = SavedCharacterIndex();
    KeepFirstInstance(lf::SceneInstance<CharacterManager>(), *this);
}

bool CharacterManager::IsInUnlockedList(int index) {
    const std::string list = Preferences::GetString(UNLOCKED_CHARACTERS_KEY, kDefaultUnlocked);
    const std::string wanted = std::to_string(index);
    bool found = false;
    // Compares whole pieces, so 1 is not found in "0,12".
    ForEachPiece(list, [&](std::string_view piece) { found = found || piece == wanted; });
    return found;
}

bool CharacterManager::AddToUnlockedList(int index) {
    if (IsInUnlockedList(index)) return false;
    // Without a saved list this starts from the default, so adding 3 first stores "0,3".
    const std::string list = Preferences::GetString(UNLOCKED_CHARACTERS_KEY, kDefaultUnlocked);
    Preferences::SetString(UNLOCKED_CHARACTERS_KEY, list + "," + std::to_string(index));
    Preferences::Save();
    return true;
}

bool CharacterManager::IsAvailable(int index) {
    return index == 0 || IsInUnlockedList(index);
}

bool CharacterManager::IsOwned(int index) {
    return index == 0 || CharacterAt(index).IsUnlocked();
}

bool CharacterManager::IsBuyable(int index, int cardsAchieved, int cardsTarget) {
    // Index 0 counts as owned and so is never buyable. Coins and cards may exactly equal what is
    // asked.
    return IsAvailable(index) && !IsOwned(index) &&
           Tarvo::CoinManager::Instance()->Coins() >= CharacterAt(index).price &&
           cardsAchieved >= cardsTarget;
}

// The index must lie inside the roster. Records are rebuilt whenever their count differs from the
// roster's, and share its order, so one index serves both.
Character& CharacterManager::CharacterAt(int index) {
    if (records_.size() != characters.size()) {
        records_.clear();
        for (const Template* model : characters) {
            BuildScope build;
            GameObject& record = Instantiate(*model, &transform());
            record.SetActive(false);
            records_.emplace_back(record.GetComponentInChildren<Character>(true));
        }
    }
    return *records_[static_cast<std::size_t>(index)];
}
