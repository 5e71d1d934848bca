/*
 * Drops a duplicate switch at the end of the frame it awakes in.
 */
#include "services/PremiumFeaturesManager.h"

#include "platform/core/CreationRules.h"

void PremiumFeaturesManager::Awake() {
    lf::KeepFirstInstance(lf::SceneInstance<PremiumFeaturesManager>(), *this,
                          lf::DuplicateRemoval::AtEndOfFrame);
}
