#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/SceneContext.h"

// The switch for the optional features: the death screenshot and the share panel. The first
// instance serves the whole app.
class PremiumFeaturesManager : public lf::Behaviour {
  public:
    static PremiumFeaturesManager* Instance() {
        return lf::FindSceneInstance<PremiumFeaturesManager>();
    }
    // On only when an instance exists and its flag is set.
    static bool FeaturesOn() {
        const PremiumFeaturesManager* features = Instance();
        return features && features->enablePremiumFeatures;
    }

    bool enablePremiumFeatures = true;

    void Awake() override;
};
