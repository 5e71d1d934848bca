#pragma once

#include <vector>

#include "platform/core/Template.h"

// A road theme: its tile and the scenery that stands beside it.
struct PathTreeRockMapping {
    const lf::Template* pathPrefab = nullptr;
    std::vector<const lf::Template*> treeAndRockPrefabs;
};
