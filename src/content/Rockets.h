#pragma once

#include <vector>

#include "platform/core/Template.h"

namespace content {

// The fired rocket: a trigger on a body without gravity, that ends by itself if it meets
// nothing. Built once per process, like the explosions that may play where it hits; an
// explosion's preparation keeps room for the particles of several at once.
const lf::Template& RocketTemplate();
const std::vector<lf::Template>& ExplosionTemplates();

}  // namespace content
