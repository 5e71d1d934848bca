#pragma once

#include <vector>

#include "platform/core/Template.h"

namespace content {

// A road theme: its tile and the scenery beside it.
struct RoadTheme {
    lf::Template tile;
    std::vector<lf::Template> scenery;
};

// Every template of the scene, built once and kept for the whole process.
struct GameTemplates {
    std::vector<RoadTheme> themes;
    lf::Template leftLamp;
    lf::Template rightLamp;
    lf::Template coin;
    lf::Template rocketPickup;
    std::vector<lf::Template> cars;
    // From easiest to hardest.
    std::vector<lf::Template> obstacles;
};

const GameTemplates& Templates();

}  // namespace content
