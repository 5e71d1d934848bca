#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/SceneContext.h"

// The cards of one character: a second currency of its purchase, earned by reaching it in runs.
struct CharacterProgress {
    // Never above the target once cards are added.
    int cardsAchieved = 0;
    // Set by the scene only; never stored.
    int cardsTarget = 0;
    // Earns no more cards.
    bool isUnlocked = false;
};

// Remembers the character reached by the latest swap of this scene and, at every game over,
// gives cards to the characters from the player's very first one up to it. Made again with
// every scene load; the last one created takes the place.
class CharacterProgressManager : public lf::Behaviour {
  public:
    static constexpr const char* FIRST_CHARACTER_KEY = "FirstInstantiatedCharacterIndex";

    static CharacterProgressManager* Instance() {
        return lf::FindSceneInstance<CharacterProgressManager>();
    }

    // One record per roster index, in roster order.
    std::vector<CharacterProgress> characters;
    // The character reached by the latest swap in this scene.
    int currentIndex = 0;
    // The player's first character, as read at the latest swap.
    int firstIndex = 0;

    // Loads the records and starts listening to the swaps.
    void Awake() override;
    void OnDestroy() override;

    void LoadProgress();
    void SaveProgress();
    // After a swap, which has already moved the current character.
    void OnCompleteFill();
    // The card award of a run that ended; the run controller calls it at every game over.
    void onGameover();

  private:
    void OnSwitchCharacter(int characterIndex);
};
