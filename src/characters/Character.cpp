/*
 * Stores a purchase as the integer 1 in the preferences, under the character's name, and pays for
 * it from the coin wallet.
 */
#include "characters/Character.h"

#include "actors/CoinManager.h"
#include "platform/prefs/Preferences.h"

using namespace lf;

bool Character::IsUnlocked() const {
    return isFree || Preferences::GetInt(characterName, 0) == 1;
}

bool Character::Unlock() {
    if (isFree) return true;
    if (Preferences::GetInt(characterName, 0) == 1) return true;
    Tarvo::CoinManager& wallet = *Tarvo::CoinManager::Instance();
    // A balance equal to the price is enough.
    if (wallet.Coins() < price) return false;
    Preferences::SetInt(characterName, 1);
    Preferences::Save();
    wallet.RemoveCoins(price);
    return true;
}
