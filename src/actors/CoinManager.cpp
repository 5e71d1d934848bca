#include "actors/CoinManager.h"

#include "platform/core/CreationRules.h"
#include "platform/prefs/PlayerPrefs.h"

namespace Tarvo {

void CoinManager::Awake() {
    lf::KeepFirstInstance(instance_, *this);
}

void CoinManager::Start() {
    Reset();
}

void CoinManager::Reset() {
    SetCoins(lf::PlayerPrefs::GetInt(PPK_COINS, initialCoins));
}

void CoinManager::AddCoins(int amount) {
    SetCoins(_coins + amount);
    Store();
    CoinsUpdated.Raise(_coins);
}

void CoinManager::RemoveCoins(int amount) {
    SetCoins(_coins - amount);
    Store();
    CoinsUpdated.Raise(_coins);
}

void CoinManager::Store() {
    lf::PlayerPrefs::SetInt(PPK_COINS, _coins);
}

}  // namespace Tarvo
