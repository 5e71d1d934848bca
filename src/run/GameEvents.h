#pragma once

#include "platform/core/Event.h"

// Relays game-wide happenings between parts that do not know each other.
class GameEvents {
  public:
    static inline lf::Event<> OnCompleteFill;
    static inline lf::Event<> OnDeath;
    static inline lf::Event<int> OnSwitchCharacter;

    // The booster bar is full.
    static void HandleCompleteFill();
    static void HandleDeath();
    // The player's vehicle now shows the character at `characterIndex`.
    static void HandleSwitchCharacter(int characterIndex);
};
