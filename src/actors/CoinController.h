#pragma once

#include "platform/core/Behaviour.h"

// A coin's spin and bob, and the rise of its collection.
class CoinController : public lf::Behaviour {
  public:
    // Once, at the coin's first activation: a reused coin stands still.
    void Start() override;
    // Ends the bob and lifts the coin away, then parks it with the wallet.
    void GoUp();

  private:
    lf::Sequence Spin();
    lf::Sequence Bob();
    lf::Sequence Rise();

    bool stop = false;
};
