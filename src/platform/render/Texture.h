#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Math.h"

namespace lf {

enum class TextureFormat { RGB24, RGBA32 };

// Pixels in memory, rows from the bottom up. The renderer uploads them; headless they are data.
class Texture {
  public:
    Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32);

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    int bytesPerPixel() const { return format_ == TextureFormat::RGB24 ? 3 : 4; }
    // Writing through this counts as a change (see revision).
    std::vector<std::uint8_t>& pixels() {
        ++revision_;
        return pixels_;
    }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    // Colours are clamped to 0..1; alpha is dropped by RGB textures.
    void SetPixel(int x, int y, Color color);
    Color GetPixel(int x, int y) const;
    void Fill(Color color);
    // Grows or shrinks the texture; its pixels become black.
    void Reinitialize(int width, int height);

    std::string name;
    // Moves on with every change of the pixels, so an uploaded copy knows when it is stale.
    std::uint64_t revision() const { return revision_; }
    void MarkChanged() { ++revision_; }

  private:
    int width_;
    int height_;
    TextureFormat format_;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t revision_ = 1;
};

// Writes the texture as a PNG file, top row first; false when the file cannot be written.
bool SavePng(const Texture& texture, const std::filesystem::path& file);

// A rectangle of a texture, in pixels, with a pivot given from 0..1.
struct Sprite {
    std::shared_ptr<Texture> texture;
    Vec2 position{0, 0};
    Vec2 size{0, 0};
    Vec2 pivot{0.5f, 0.5f};

    // The whole texture, pivot at its centre.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Vec2 position,
                                          Vec2 size, Vec2 pivot);
};

}  // namespace lf
