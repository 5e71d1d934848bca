#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/SceneContext.h"
#include "platform/core/Template.h"

class Character;

// The roster of vehicle models and the record of the chosen one, the unlocked list and the
// three levels of a character. The first instance serves the whole app.
class CharacterManager : public lf::Behaviour {
  public:
    static constexpr const char* CURRENT_CHARACTER_KEY = "TARVO_CURRENT_CHARACTER";
    static constexpr const char* UNLOCKED_CHARACTERS_KEY = "UnlockedCharacters";

    // Every scene with the player's vehicle has one: reach it directly.
    static CharacterManager* Instance() { return lf::FindSceneInstance<CharacterManager>(); }

    // The roster in index order; each template carries a Character.
    std::vector<const lf::Template*> characters;

    // In memory only.
    int CurrentCharacterIndex() const { return currentCharacterIndex_; }
    void SetCurrentCharacterIndex(int index) { currentCharacterIndex_ = index; }
    int InitialCharacterIndex() const { return initialCharacterIndex_; }
    // The stored choice.
    int SavedCharacterIndex() const;
    void SetSavedCharacterIndex(int index);
    // The current index held inside the roster, as the carousel shows it: a stored choice may
    // lie outside it after the roster shrank (a warning says so). 0 for an empty roster.
    int CurrentRosterIndex() const;

    void Awake() override;

    void MarkInitialCharacter() { initialCharacterIndex_ = currentCharacterIndex_; }
    void ResetToInitialCharacter() { currentCharacterIndex_ = initialCharacterIndex_; }
    void SaveCurrentCharacter() { SetSavedCharacterIndex(currentCharacterIndex_); }
    void ResetToSavedCharacter() { currentCharacterIndex_ = SavedCharacterIndex(); }

    // The unlocked list: indexes available for choice, in the order they were added.
    static bool IsInUnlockedList(int index);
    // Appends and saves when missing, true then; writes nothing when present.
    static bool AddToUnlockedList(int index);

    // Character 0, or in the unlocked list.
    static bool IsAvailable(int index);
    // Character 0, free, or bought.
    bool IsOwned(int index);
    // Available, not owned, affordable, and with its cards target reached.
    bool IsBuyable(int index, int cardsAchieved, int cardsTarget);

    // The Character that the template at `index` carries.
    Character& CharacterAt(int index);

  private:
    // A template's values are read from one inactive copy of it, kept under the service.
    std::vector<lf::Ref<Character>> records_;

    int currentCharacterIndex_ = 0;
    int initialCharacterIndex_ = 0;
};
