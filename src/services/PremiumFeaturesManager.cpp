/*
 * Claims the shared slot that FeaturesOn reads, for the first instance only.
 */
#include "services/PremiumFeaturesManager.h"

#include "platform/core/CreationRules.h"

void PremiumFeaturesManager::Awake() {
    lf::KeepFirstInstance(instance_, *this, lf::DuplicateRemoval::AtEndOfFrame);
}
