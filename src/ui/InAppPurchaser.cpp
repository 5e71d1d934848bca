/*
 * Hands the created object to TakeInstance, which gets the reference that Instance() reads.
 */
#include "ui/InAppPurchaser.h"

#include "platform/core/CreationRules.h"

namespace Tarvo {

void InAppPurchaser::Awake() {
    lf::TakeInstance(instance_, *this);
}

}  // namespace Tarvo
