/*
 * Keeps pixels in memory as tightly packed bytes, three or four to a pixel, and converts between
 * them and float colours. Reinitialize and SetPixel move the revision on, and Fill does so through
 * SetPixel, which lets a copy elsewhere notice that it is out of date. Sprites are built from a
 * texture and a rectangle of it, and SavePng turns the rows over for the file.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/render/gl/PngFile.h"

namespace lf {

namespace {
// Clamps, then rounds to the nearest byte: 0.5 becomes 127.5 and then 128, and 1.7 becomes 255. A
// byte read by GetPixel and stored again keeps its value.
std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(Clamp01(channel) * 255.0f));
}
}  // namespace

Texture::Texture(int width, int height, TextureFormat format) : format_(format) {
    Reinitialize(width, height);
}

void Texture::Reinitialize(int width, int height) {
    ++revision_;
    // Negative sizes become 0, which leaves an empty pixel array. A 4 by 2 texture in RGB24 takes
    // 4 * 2 * 3 = 24 bytes.
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) *
                       static_cast<std::size_t>(bytesPerPixel()),
                   0);
}

void Texture::SetPixel(int x, int y, Color color) {
    ++revision_;
    assert(x >= 0 && y >= 0 && x < width_ && y < height_);
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                            static_cast<std::size_t>(x)) *
                           static_cast<std::size_t>(bytesPerPixel());
    for (int channel = 0; channel < bytesPerPixel(); ++channel) {
        pixels_[at + static_cast<std::size_t>(channel)] = ToByte(color[channel]);
    }
}

Color Texture::GetPixel(int x, int y) const {
    assert(x >= 0 && y >= 0 && x < width_ && y < height_);
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                            static_cast<std::size_t>(x)) *
                           static_cast<std::size_t>(bytesPerPixel());
    // Starting from white leaves alpha at 1 for RGB textures, whose loop stops after three
    // channels.
    Color color = kWhite;
    for (int channel = 0; channel < bytesPerPixel(); ++channel) {
        color[channel] =
            static_cast<float>(pixels_[at + static_cast<std::size_t>(channel)]) / 255.0f;
    }
    return color;
}

void Texture::Fill(Color color) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) SetPixel(x, y, color);
    }
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
    // The size has to be read before the texture is moved into the other Create, which leaves this
    // pointer empty.
    const Vec2 size = texture ? Vec2(texture->width(), texture->height()) : Vec2(0, 0);
    return Create(std::move(texture), {0, 0}, size, {0.5f, 0.5f});
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Vec2 position, Vec2 size,
                                       Vec2 pivot) {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::move(texture);
    sprite->position = position;
    sprite->size = size;
    sprite->pivot = pivot;
    return sprite;
}

bool SavePng(const Texture& texture, const std::filesystem::path& file) {
    const int width = texture.width();
    const int height = texture.height();
    const int channels = texture.bytesPerPixel();
    const std::vector<std::uint8_t>& pixels = texture.pixels();
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* in =
                pixels.data() + (static_cast<std::size_t>(y) * width + x) * channels;
            std::uint8_t* out =
                rows.data() + (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            // In an RGB texture in[3] would belong to the next pixel, so its pixels are written
            // opaque.
            out[3] = channels == 4 ? in[3] : 255;
        }
    }
    return WritePng(file, width, height, rows);
}

}  // namespace lf
