/*
 * Keeps the coin balance in memory and mirrors it to the preferences. Reset brings the stored
 * value in without telling anyone; AddCoins and RemoveCoins bound the new balance, store it and
 * then raise the event, so a listener is called after the value has been handed to the
 * preferences.
 */
#include "actors/CoinManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/core/CreationRules.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/prefs/Preferences.h"

namespace Tarvo {

void CoinManager::Awake() {
    lf::KeepFirstInstance(lf::SceneInstance<CoinManager>(), *this);
}

void CoinManager::Start() {
    Reset();
}

namespace {

// The balance is a 32-bit int: it stops at the largest one instead of wrapping round.
int Saturated(std::int64_t balance) {
    if (balance > INT_MAX) {
        lf::Debug::LogWarning(lf::Format(
            "The coin balance cannot pass {0}; it stays at {0} and further coins are lost",
            INT_MAX));
        return INT_MAX;
    }
    return static_cast<int>(std::max<std::int64_t>(balance, INT_MIN));
}

}  // namespace

void CoinManager::Reset() {
    const int stored = lf::Preferences::GetInt(PPK_COINS, initialCoins);
    if (stored < 0) {
        lf::Debug::LogWarning(lf::Format(
            "The stored coin balance {0} is negative, which no balance can be; using 0", stored));
    }
    SetCoins(std::max(stored, 0));
}

void CoinManager::AddCoins(int amount) {
    // Widening comes before the sum: 2147483647 + 5 is 2147483652, which an int cannot hold, and
    // Saturated turns it back into 2147483647.
    SetCoins(Saturated(std::int64_t{_coins} + amount));
    Store();
    CoinsUpdated().Raise(_coins);
}

void CoinManager::RemoveCoins(int amount) {
    SetCoins(Saturated(std::int64_t{_coins} - amount));
    Store();
    CoinsUpdated().Raise(_coins);
}

void CoinManager::Store() {
    lf::Preferences::SetInt(PPK_COINS, _coins);
}

}  // namespace Tarvo
