#pragma once

#include <vector>

#include "platform/core/Template.h"

namespace content {

// The playable characters in roster order: one vehicle model each, with its Character (name,
// price, free flag). Models from index 17 are built four times larger, since the vehicle
// shows them at a quarter of their scale.
const std::vector<lf::Template>& Roster();

// Cards needed to buy the character at `index`: a few for the first ones, more along the roster.
int CardTarget(int index);

}  // namespace content
