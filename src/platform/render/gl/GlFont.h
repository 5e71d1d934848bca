#pragma once

#include <array>
#include <filesystem>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/gl/GlResources.h"

namespace lf::gl {

// A TrueType font baked once into a texture of its printable ASCII glyphs.
class Font {
  public:
    static constexpr float kBakedPixels = 48;

    // False (with a log line) when the file cannot be read.
    bool Load(const std::filesystem::path& file);
    bool loaded() const { return loaded_; }
    const Texture& atlas() const { return atlas_; }
    // A point of the atlas that is opaque white, so plain rectangles go in the same draw as
    // the text around them.
    Vec2 whiteUv() const;

    struct Glyph {
        Vec2 min, max;      // pixels from the pen, y down, at the baked size
        Vec2 uvMin, uvMax;  // in the atlas
        float advance;
    };
    const Glyph* Find(char32_t c) const;
    // The width of a line at `pixels` high.
    float Measure(std::string_view text, float pixels) const;
    float ascent() const { return ascent_; }  // at the baked size
    float descent() const { return descent_; }

  private:
    static constexpr int kFirst = 32;
    static constexpr int kCount = 95;
    std::array<Glyph, kCount> glyphs_{};
    Texture atlas_;
    float ascent_ = 0;
    float descent_ = 0;
    bool loaded_ = false;
};

}  // namespace lf::gl
