#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"

namespace lf {
class Transform;
}

namespace Tarvo {

struct CoinPack;

// Fills the store panel with one row per coin pack of the purchase settings, once, at start.
class StoreUIController : public lf::Behaviour {
  public:
    // A row: a "CoinValue" text and a "Button" whose child "PriceString" is a text.
    const lf::Template* coinPackPrefab = nullptr;
    // The rows go under this.
    lf::Ref<lf::Transform> productList;

    void Start() override;

  private:
    void AddRow(const CoinPack& pack);
};

}  // namespace Tarvo
