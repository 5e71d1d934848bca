#include "services/Utilities.h"

#include "services/SoundManager.h"

namespace Tarvo {

void Utilities::ButtonClickSound() {
    SoundManager::PlayEffect(&SoundManager::button);
}

void Utilities::RateApp() {
    // A desktop has no store page for the game.
}

}  // namespace Tarvo
