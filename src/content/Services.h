#pragma once

namespace content {

// The daily reward, the links out of the game, the feature switch and the death screenshot,
// with this game's settings. Each survives scene loads; a reload's copies remove themselves.
void CreateServices();

}  // namespace content
