#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

// The switch for the optional features: the death screenshot and the share panel. The first
// instance serves the whole process.
class PremiumFeaturesManager : public lf::Behaviour {
  public:
    static PremiumFeaturesManager* Instance() { return instance_.get(); }
    // On only when an instance exists and its flag is set.
    static bool FeaturesOn() { return instance_ && instance_->enablePremiumFeatures; }

    bool enablePremiumFeatures = true;

    void Awake() override;

  private:
    static inline lf::Ref<PremiumFeaturesManager> instance_;
};
