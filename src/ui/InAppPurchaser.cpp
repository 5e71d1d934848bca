/*
 * Registers the coin-pack settings as their scene's instance on waking.
 */
#include "ui/InAppPurchaser.h"

#include "platform/core/CreationRules.h"

namespace Tarvo {

void InAppPurchaser::Awake() {
    lf::TakeInstance(lf::SceneInstance<InAppPurchaser>(), *this);
}

}  // namespace Tarvo
