/*
 * Keeps one table of 32 layer names for the whole process, where an empty entry means the layer is
 * unnamed. Define fills free entries from the first user layer up, and the other functions
 * translate between names, numbers and bit masks.
 */
#include "platform/core/Layers.h"

#include <array>

#include "platform/core/Log.h"

namespace lf {

namespace {
// Built on the first call, so the defaults are in place whoever asks first.
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> defaults;
        defaults[0] = "Default";
        defaults[1] = "TransparentFX";
        defaults[2] = "Ignore Raycast";
        defaults[4] = "Water";
        defaults[5] = "UI";
        return defaults;
    }();
    return names;
}
constexpr int kFirstUserLayer = 8;
}  // namespace

int LayerMask::Define(std::string_view name) {
    if (const int existing = NameToLayer(name); existing >= 0) return existing;
    auto& names = Names();
    for (int layer = kFirstUserLayer; layer < 32; ++layer) {
        if (names[static_cast<std::size_t>(layer)].empty()) {
            names[static_cast<std::size_t>(layer)] = std::string(name);
            return layer;
        }
    }
    Debug::LogError("No free layer is left for \"" + std::string(name) + "\"");
    // With the table full the caller gets the default layer and so shares it.
    return kDefault;
}

int LayerMask::NameToLayer(std::string_view name) {
    const auto& names = Names();
    for (int layer = 0; layer < 32; ++layer) {
        // Without the check an empty name would match layer 3, the first unnamed one.
        if (!name.empty() && names[static_cast<std::size_t>(layer)] == name) return layer;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    return Names()[static_cast<std::size_t>(layer)];
}

// Sets one bit per layer: "Water" and "UI" give 16 + 32 = 48. Unknown names add nothing, so a list
// of only unknown names gives 0.
std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (std::string_view name : names) {
        if (const int layer = NameToLayer(name); layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

}  // namespace lf
