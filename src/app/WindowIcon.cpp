#include "app/WindowIcon.h"

#include <cstdint>
#include <vector>

#include "platform/render/gl/PngFile.h"

namespace lf::app {

namespace {
// data/icons/lanefire-128.png, byte for byte (made by the build).
constexpr std::uint8_t kIconPng[] = {
#include "WindowIconPng.inc"
};
}  // namespace

void AddTheIcon(WindowSettings& settings) {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba = DecodePng(kIconPng, width, height);
    if (rgba.empty() || width != height) return;
    settings.iconSize = width;
    settings.iconRgba = std::move(rgba);
}

}  // namespace lf::app
