#include "services/Utilities.h"

#include "services/SoundManager.h"

namespace Tarvo {

void Utilities::ButtonClickSound() {
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlaySound(sound->button, false, true, 1);
}

void Utilities::RateApp() {
    // A desktop has no store page for the game.
}

}  // namespace Tarvo
