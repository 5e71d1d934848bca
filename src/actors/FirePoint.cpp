/*
 * Copies the vehicle's position, but not its rotation, in each LateUpdate.
 */
#include "actors/FirePoint.h"

#include "platform/core/Transform.h"

using namespace lf;

void FirePoint::LateUpdate() {
    if (!vehicle) return;
    transform().SetPositionAndRotation(vehicle->position() + offset, IdentityRotation());
}
