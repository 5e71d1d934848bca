#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace lf {

// Named render and physics layers, 0..31. The engine's own names come first; the game names
// the rest with Define.
class LayerMask {
  public:
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kUI = 5;
    static constexpr std::uint32_t kEverything = 0xFFFFFFFFu;
    // Every layer but "Ignore Raycast": what a ray sees unless told otherwise.
    static constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycast);

    // Gives a free user layer (8..31) its name, or returns the layer that has it already.
    static int Define(std::string_view name);
    // -1 when no layer has the name.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace lf
