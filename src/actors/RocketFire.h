#pragma once

#include <span>

#include "platform/core/Behaviour.h"
#include "platform/core/Template.h"

// A fired rocket: during a run it destroys the first car or obstacle that it reaches, in an
// explosion, and pays 5 coins for it.
class RocketFire : public lf::Behaviour {
  public:
    // One of these, drawn at random, plays at a hit; the templates outlive every rocket.
    std::span<const lf::Template> explosionEffects;

    void OnTriggerEnter(lf::Collider& other) override;

  private:
    void Explode(lf::Vec3 at);
};
