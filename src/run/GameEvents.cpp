/*
 * Turns plain static calls into raises of the scene context's events; the full-bar and
 * character-swap handlers log first, so their line precedes whatever the listeners do in response.
 */
#include "run/GameEvents.h"

#include <string>

#include "platform/core/Format.h"
#include "platform/core/Log.h"

void GameEvents::HandleCompleteFill() {
    lf::Debug::Log("✅ GameEvents.HandleCompleteFill() called");
    OnCompleteFill().Raise();
}

void GameEvents::HandleDeath() {
    OnDeath().Raise();
}

void GameEvents::HandleSwitchCharacter(int characterIndex) {
    static std::string line;  // kept between swaps, so the line costs no allocation
    lf::Debug::Log(
        lf::FormatInto(line, "🔄 GameEvents.HandleSwitchCharacter({0}) called", characterIndex));
    OnSwitchCharacter().Raise(characterIndex);
}
