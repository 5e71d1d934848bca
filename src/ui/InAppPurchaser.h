#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/SceneContext.h"

namespace Tarvo {

// One offer of the store list, all set in the scene.
struct CoinPack {
    std::string productName;
    std::string priceString;
    int coinValue = 0;
};

// The purchase settings: the coin packs that the store panel lists. No purchase is made.
class InAppPurchaser : public lf::Behaviour {
  public:
    static InAppPurchaser* Instance() { return lf::FindSceneInstance<InAppPurchaser>(); }

    std::vector<CoinPack> coinPacks;

    void Awake() override;
};

}  // namespace Tarvo
