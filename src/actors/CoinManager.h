#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/SceneContext.h"

namespace Tarvo {

// The coin wallet. The first instance serves the whole app; its object also keeps the
// parked coins, rocket pickups and obstacles of the road.
class CoinManager : public lf::Behaviour {
  public:
    static constexpr const char* PPK_COINS = "TARVO_COINS";

    // `initialCoins` is the balance of a fresh installation.
    explicit CoinManager(int initialCoins = 0) : initialCoins(initialCoins) {}

    // Every scene with a road has one, whose object parks the road's pickups: reach it directly.
    static CoinManager* Instance() { return lf::FindSceneInstance<CoinManager>(); }
    // Raised with the new balance after every change.
    static lf::Event<int>& CoinsUpdated() {
        return lf::SceneContext::Current().Get<CoinsEvent>().coinsUpdated;
    }

    int Coins() const { return _coins; }

    void Awake() override;
    void Start() override;

    // Loads the balance; raises nothing.
    void Reset();
    bool HasEnoughCoins(int amount) const { return _coins >= amount; }
    void AddCoins(int amount);
    // Does not check the balance: the buyer does.
    void RemoveCoins(int amount);

  private:
    struct CoinsEvent {
        lf::Event<int> coinsUpdated;
    };

    void SetCoins(int coins) { _coins = coins; }
    void Store();

    int initialCoins;
    int _coins = 0;
};

}  // namespace Tarvo
