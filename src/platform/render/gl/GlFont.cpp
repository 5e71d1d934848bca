/*
 * Reads a TrueType file, bakes its glyphs once at a fixed size into a single square texture and
 * keeps each glyph's box, texture coordinates and advance. Load has to succeed before the metrics
 * mean anything; after that Find and Measure work from the stored table without the file. Other
 * sizes are reached by scaling.
 */
#include "platform/render/gl/GlFont.h"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/core/Log.h"

namespace lf::gl {

namespace {
constexpr int kAtlasSize = 512;
// The atlas's first rows hold an opaque white square; the glyphs come below it.
constexpr int kWhiteRows = 4;
}  // namespace

bool Font::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (data.empty() || !stbtt_InitFont(&info, data.data(), 0)) {
        Debug::LogError("The font " + file.string() + " could not be read; texts are not drawn");
        return false;
    }
    std::vector<unsigned char> alpha(kAtlasSize * kAtlasSize);
    std::array<stbtt_bakedchar, kCount> baked{};
    // The glyphs start 4 * 512 = 2048 bytes in and get the remaining 508 rows, so they cannot
    // overwrite the white square.
    stbtt_BakeFontBitmap(data.data(), 0, kBakedPixels, alpha.data() + kWhiteRows * kAtlasSize,
                         kAtlasSize, kAtlasSize - kWhiteRows, kFirst, kCount, baked.data());
    for (int y = 0; y < kWhiteRows; ++y) {
        std::fill_n(alpha.begin() + y * kAtlasSize, kWhiteRows, 255);
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakedPixels);
    ascent_ = static_cast<float>(ascent) * scale;
    // The font gives the descent as a negative number below the baseline. It is stored positive,
    // so that ascent plus descent is the height of a line.
    descent_ = static_cast<float>(-descent) * scale;

    // White glyphs whose alpha is the coverage; rows flipped so the texture runs bottom up.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kAtlasSize) * kAtlasSize * 4, 255);
    for (int y = 0; y < kAtlasSize; ++y) {
        for (int x = 0; x < kAtlasSize; ++x) {
            rgba[(static_cast<std::size_t>(kAtlasSize - 1 - y) * kAtlasSize + x) * 4 + 3] =
                alpha[static_cast<std::size_t>(y) * kAtlasSize + x];
        }
    }
    atlas_.Upload(kAtlasSize, kAtlasSize, rgba.data());
    const float size = static_cast<float>(kAtlasSize);
    for (int i = 0; i < kCount; ++i) {
        const stbtt_bakedchar& b = baked[static_cast<std::size_t>(i)];
        const auto top = static_cast<float>(b.y0 + kWhiteRows);
        const auto bottom = static_cast<float>(b.y1 + kWhiteRows);
        // v is turned over to match the flipped rows: a glyph whose top is baked row 0 lies at row
        // 4 of the atlas, so its upper edge is at v = 1 - 4/512 = 0.9921875.
        glyphs_[static_cast<std::size_t>(i)] = {
            {b.xoff, b.yoff},
            {b.xoff + static_cast<float>(b.x1 - b.x0), b.yoff + static_cast<float>(b.y1 - b.y0)},
            {static_cast<float>(b.x0) / size, 1.0f - bottom / size},
            {static_cast<float>(b.x1) / size, 1.0f - top / size},
            b.xadvance};
    }
    loaded_ = true;
    return true;
}

Vec2 Font::whiteUv() const {
    // The square's middle, where smooth sampling reads only its white texels.
    constexpr float middle = kWhiteRows * 0.5f / kAtlasSize;
    return {middle, 1.0f - middle};
}

const Font::Glyph* Font::Find(char32_t c) const {
    // Only codes 32 to 126 have a glyph: 'A' is 65 and gives index 33, while 127 gives null.
    if (c < kFirst || c >= static_cast<char32_t>(kFirst + kCount)) return nullptr;
    return &glyphs_[c - kFirst];
}

float Font::Measure(std::string_view text, float pixels) const {
    float width = 0;
    for (char c : text) {
        if (const Glyph* glyph = Find(static_cast<unsigned char>(c))) width += glyph->advance;
    }
    // Advances are in pixels at the baked size of 48, so a sum of 96 measured at 24 gives 48.
    // Characters without a glyph add nothing.
    return width * pixels / kBakedPixels;
}

}  // namespace lf::gl
