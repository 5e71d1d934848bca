/*
 * Measures text from the font files' own metrics. Read scales a font's advances and extent to size
 * 1 and the result is kept per weight, so each measurement is a sum multiplied by the font size.
 * The fitted size and the drawn rectangle are built on those sums.
 */
#include "platform/ui/TextMetrics.h"

#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/render/gl/FontFiles.h"
#include "platform/ui/Text.h"

namespace lf::TextMetrics {

namespace {

// The range indexes the advances table, and ending at 126 lets a char counter step past the end
// without overflowing.
constexpr char kFirst = 32;
constexpr char kLast = 126;

// A font's advances and vertical extent for a font size of 1.
struct Font {
    std::array<float, kLast - kFirst + 1> advances{};
    float ascent = 0;
    float descent = 0;
};

// An empty or unusable file returns the font with all metrics at 0. The bytes must outlive every
// call on `info`, which points into them.
Font Read(const std::filesystem::path& file) {
    Font font;
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (data.empty() || !stbtt_InitFont(&info, data.data(), 0)) return font;
    const float scale = stbtt_ScaleForPixelHeight(&info, 1);
    for (char c = kFirst; c <= kLast; ++c) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, c, &advance, &bearing);
        font.advances[static_cast<std::size_t>(c - kFirst)] = static_cast<float>(advance) * scale;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    font.ascent = static_cast<float>(ascent) * scale;
    // The font gives the descent as negative, below the baseline; turned positive, it adds to the
    // ascent in LineHeight.
    font.descent = static_cast<float>(-descent) * scale;
    return font;
}

// Each read on its first use only: most texts that are measured are bold.
const Font& RegularFont() {
    // A failed read is kept as well, so the file is not tried again.
    static const Font font = Read(gl::FindFontFiles().regular);
    return font;
}

const Font& BoldFont() {
    static const Font font = Read(gl::FindFontFiles().bold);
    return font;
}

const Font& FontFor(bool bold) {
    return bold ? BoldFont() : RegularFont();
}

// Calls `each` with every line of `all`.
template <class Each>
void ForEachLine(std::string_view all, Each each) {
    // The `<=` makes an empty text one empty line and gives a trailing newline an empty line after
    // it, matching the count in DrawnRect.
    for (std::size_t start = 0; start <= all.size();) {
        const std::size_t end = std::min(all.find('\n', start), all.size());
        each(all.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace

float LineWidth(std::string_view line, float fontSize, bool bold) {
    const Font& font = FontFor(bold);
    float width = 0;
    for (char c : line) {
        // Characters outside the table, bytes of multi-byte UTF-8 among them, add no width.
        if (c >= kFirst && c <= kLast) width += font.advances[static_cast<std::size_t>(c - kFirst)];
    }
    return width * fontSize;
}

float WidestLine(const Text& text, float fontSize) {
    float widest = 0;
    ForEachLine(text.text, [&](std::string_view line) {
        widest = std::max(widest, LineWidth(line, fontSize, text.bold));
    });
    return widest;
}

float LineHeight(float fontSize, bool bold) {
    const Font& font = FontFor(bold);
    return (font.ascent + font.descent) * fontSize;
}

// Width grows in proportion to size, so one division finds the fit: size 40 with a widest line of
// 200 in a width of 150 gives 30. A negative width gives 0, and a text measuring 0 keeps its size,
// which also avoids dividing by zero.
float DrawnFontSize(const Text& text, float width) {
    if (!text.shrinkToFit) return text.fontSize;
    const float natural = WidestLine(text, text.fontSize);
    if (natural <= width || natural <= 0) return text.fontSize;
    return text.fontSize * std::max(width, 0.0f) / natural;
}

Rect DrawnRect(const Text& text, const Rect& place, float unitsPerFontUnit) {
    // The width goes to font units for the fitting and the size comes back in the place's units,
    // so the extent below needs no further conversion.
    const float size = DrawnFontSize(text, place.size.x / unitsPerFontUnit) * unitsPerFontUnit;
    const Vec2 extent{
        WidestLine(text, size),
        LineHeight(size, text.bold) *
            static_cast<float>(std::count(text.text.begin(), text.text.end(), '\n') + 1)};
    // Relies on TextAlign listing its values row by row, three to a row: 5 gives column 2 and row
    // 1, right and middle.
    const int anchor = static_cast<int>(text.alignment);
    const int column = anchor % 3;  // left, centre, right
    const int row = anchor / 3;     // upper, middle, lower
    const float x = column == 0   ? place.min.x
                    : column == 1 ? place.center().x - extent.x * 0.5f
                                  : place.max().x - extent.x;
    // The y axis points up, so the upper row hangs from the place's maximum.
    const float y = row == 0   ? place.max().y - extent.y
                    : row == 1 ? place.center().y - extent.y * 0.5f
                               : place.min.y;
    return {{x, y}, extent};
}

}  // namespace lf::TextMetrics
