#pragma once

#include <string_view>

#include "platform/core/Rect.h"
#include "platform/render/InterfaceDraw.h"

namespace lf {

class Text;

// Sizes of texts in the fonts the renderer draws, without drawing: read from the font file on first
// use, for every printable ASCII character (the renderer skips the others). A font that cannot be
// read measures 0 wide.
namespace TextMetrics {

// The width of one line at `fontSize`, in the font size's units.
float LineWidth(std::string_view line, float fontSize, bool bold);
// The width of the text's widest line at `fontSize`.
float WidestLine(const Text& text, float fontSize);
// The distance from one line's top to the next line's.
float LineHeight(float fontSize, bool bold);

// The size the text is drawn at in a place `width` wide: its font size, or less when it
// shrinks to fit and its widest line would not fit at its size.
float DrawnFontSize(const Text& text, float width);
// The rectangle that the text's lines cover in `place`, as they are drawn there: aligned, and
// at the drawn size. `unitsPerFontUnit` converts font sizes to the place's units (the
// canvas's pixels per unit for a place on the screen, 1 for a place in canvas units).
Rect DrawnRect(const Text& text, const Rect& place, float unitsPerFontUnit = 1);

}  // namespace TextMetrics

}  // namespace lf
