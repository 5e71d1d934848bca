#pragma once

#include "platform/core/Event.h"
#include "platform/core/SceneContext.h"

// Relays game-wide happenings between parts that do not know each other.
class GameEvents {
  public:
    static lf::Event<>& OnCompleteFill() { return Shared().onCompleteFill; }
    static lf::Event<>& OnDeath() { return Shared().onDeath; }
    static lf::Event<int>& OnSwitchCharacter() { return Shared().onSwitchCharacter; }

    // The booster bar is full.
    static void HandleCompleteFill();
    static void HandleDeath();
    // The player's vehicle now shows the character at `characterIndex`.
    static void HandleSwitchCharacter(int characterIndex);

  private:
    struct SharedState {
        lf::Event<> onCompleteFill;
        lf::Event<> onDeath;
        lf::Event<int> onSwitchCharacter;
    };
    static SharedState& Shared() { return lf::SceneContext::Current().Get<SharedState>(); }
};
