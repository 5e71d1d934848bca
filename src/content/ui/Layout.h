#pragma once

#include <array>
#include <cstddef>

#include "platform/core/Math.h"

// Where the parts of a screen stand, worked out from their sizes rather than written down one
// by one: a part given a cell of a row or a column has the whole cell to itself, so a text in
// it that shrinks to fit stays clear of its neighbours however long it grows.
namespace content::ui {

inline constexpr lf::Vec2 kCentre{0.5f, 0.5f};
inline constexpr lf::Vec2 kTop{0.5f, 1};
inline constexpr lf::Vec2 kBottom{0.5f, 0};
inline constexpr lf::Vec2 kLeft{0, 0.5f};
inline constexpr lf::Vec2 kRight{1, 0.5f};
inline constexpr lf::Vec2 kTopLeft{0, 1};
inline constexpr lf::Vec2 kTopRight{1, 1};
inline constexpr lf::Vec2 kBottomLeft{0, 0};
inline constexpr lf::Vec2 kBottomRight{1, 0};

// A part's rectangle in its parent: an anchor point of the parent (0..1 each way, from the
// bottom left), the offset of the part's centre from that point, and its size, in canvas units.
struct Place {
    lf::Vec2 anchor;
    lf::Vec2 position;
    lf::Vec2 size;
};

// A part `margin` in from the parent's edges that its anchor lies on; along an axis where the
// anchor is in the middle, the margin is the offset from the middle.
Place Inset(lf::Vec2 anchor, lf::Vec2 margin, lf::Vec2 size);

// A part of `size` in the middle of a cell, or of its parent.
inline Place Centred(const Place& cell, lf::Vec2 size) {
    return {cell.anchor, cell.position, size};
}
inline Place Centred(lf::Vec2 size) {
    return {kCentre, {0, 0}, size};
}

// Cells side by side, left to right, `gap` apart and centred as a whole on the strip's centre;
// each as tall as the strip, at its own width.
template <std::size_t N>
std::array<Place, N> Row(const Place& strip, const float (&widths)[N], float gap) {
    float length = gap * static_cast<float>(N - 1);
    for (float width : widths) length += width;
    std::array<Place, N> cells;
    float left = strip.position.x - length * 0.5f;
    for (std::size_t i = 0; i < N; ++i) {
        cells[i] = {
            strip.anchor, {left + widths[i] * 0.5f, strip.position.y}, {widths[i], strip.size.y}};
        left += widths[i] + gap;
    }
    return cells;
}

// Cells one under another, top to bottom, `gap` apart and centred as a whole on the strip's
// centre; each as wide as the strip, at its own height.
template <std::size_t N>
std::array<Place, N> Column(const Place& strip, const float (&heights)[N], float gap) {
    float length = gap * static_cast<float>(N - 1);
    for (float height : heights) length += height;
    std::array<Place, N> cells;
    float top = strip.position.y + length * 0.5f;
    for (std::size_t i = 0; i < N; ++i) {
        cells[i] = {
            strip.anchor, {strip.position.x, top - heights[i] * 0.5f}, {strip.size.x, heights[i]}};
        top -= heights[i] + gap;
    }
    return cells;
}

}  // namespace content::ui
