#pragma once

#include "platform/core/Behaviour.h"

// A rocket lying on the road: the vehicle driving through it adds one to the stock.
class RocketPickup : public lf::Behaviour {
  public:
    void OnTriggerEnter(lf::Collider& other) override;
};
