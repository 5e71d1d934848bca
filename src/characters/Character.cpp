/*
 * A character is owned when it is free or a 1 is stored under its name; buying stores that 1 and
 * takes the price, and buying again costs nothing.
 */
#include "characters/Character.h"

#include "actors/CoinManager.h"
#include "platform/prefs/PlayerPrefs.h"

using namespace lf;

bool Character::IsUnlocked() const {
    return isFree || PlayerPrefs::GetInt(characterName, 0) == 1;
}

bool Character::Unlock() {
    if (isFree) return true;
    if (PlayerPrefs::GetInt(characterName, 0) == 1) return true;
    Tarvo::CoinManager& wallet = *Tarvo::CoinManager::Instance();
    if (wallet.Coins() < price) return false;
    PlayerPrefs::SetInt(characterName, 1);
    PlayerPrefs::Save();
    wallet.RemoveCoins(price);
    return true;
}
