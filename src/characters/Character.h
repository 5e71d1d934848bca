#pragma once

#include <string>

#include "platform/core/Behaviour.h"

// A roster entry, on every character template: its name (also the key of its purchase flag),
// its price and whether it is owned without purchase.
class Character : public lf::Behaviour {
  public:
    Character() = default;
    Character(std::string characterName, int price, bool isFree)
        : characterName(std::move(characterName)), price(price), isFree(isFree) {}

    // The roster index; the carousel sets it on its showcase copies.
    int characterSequenceNumber = 0;
    std::string characterName;
    int price = 0;
    bool isFree = false;

    // Free, or bought.
    bool IsUnlocked() const;
    // The purchase with coins: true when owned afterwards. Cards are not looked at.
    bool Unlock();
};
