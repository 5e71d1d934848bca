#pragma once

#include <vector>

#include "platform/core/Template.h"

namespace content {

// The obstacle kinds, from easiest to hardest: cones, a roadblock, a concrete wall whose
// volume throws a tumbling wreck back up, and a monster that turns to watch the vehicle.
std::vector<lf::Template> ObstacleKinds();

}  // namespace content
