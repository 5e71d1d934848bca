#include "run/GameEvents.h"

#include "platform/core/Format.h"
#include "platform/core/Log.h"

void GameEvents::HandleCompleteFill() {
    lf::Debug::Log("✅ GameEvents.HandleCompleteFill() called");
    OnCompleteFill.Raise();
}

void GameEvents::HandleDeath() {
    OnDeath.Raise();
}

void GameEvents::HandleSwitchCharacter(int characterIndex) {
    lf::Debug::Log(lf::Format("🔄 GameEvents.HandleSwitchCharacter({0}) called", characterIndex));
    OnSwitchCharacter.Raise(characterIndex);
}
