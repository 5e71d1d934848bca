/*
 * Converts between PNG data and tightly packed RGBA pixels through stb. Writing sends stb's output
 * through a callback that notes failures, then hands a completely written file to HandOverPicture.
 * Both readers copy stb's buffer into a vector and free the original.
 */
#include "platform/render/gl/PngFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdio>

#include "platform/render/gl/PictureHandOver.h"

namespace lf {

namespace {

struct PngOutput {
    std::FILE* file;
    bool failed = false;
};

// The callback has no return value with which to stop stb, so a short write is remembered in
// `failed` for WritePng to check.
void WriteChunk(void* context, void* data, int size) {
    auto& output = *static_cast<PngOutput*>(context);
    const auto length = static_cast<std::size_t>(size);
    if (std::fwrite(data, 1, length, output.file) != length) output.failed = true;
}

}  // namespace

bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba) {
    // A 2 by 3 picture needs at least 2 * 3 * 4 = 24 bytes; extra bytes are ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        return false;
    }
    // stb's own file writer ignores failed writes and closes, so a full disk would pass.
    PngOutput output{std::fopen(file.c_str(), "wb")};
    if (!output.file) return false;
    const bool encoded =
        stbi_write_png_to_func(WriteChunk, &output, width, height, 4, rgba.data(), width * 4) != 0;
    // Closing flushes buffered bytes, so a write error may first show here. The hand-over waits
    // for it, since the browser's version reads the file back.
    const bool closed = std::fclose(output.file) == 0;
    const bool written = encoded && !output.failed && closed;
    if (written) HandOverPicture(file);
    return written;
}

std::vector<std::uint8_t> ReadPng(const std::filesystem::path& file, int& width, int& height) {
    int channels = 0;
    // The final 4 makes stb deliver RGBA whatever the file holds; `channels` receives the file's
    // own count and is unused.
    unsigned char* data = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (!data) return {};
    std::vector<std::uint8_t> rgba(data, data + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(data);
    return rgba;
}

std::vector<std::uint8_t> DecodePng(std::span<const std::uint8_t> png, int& width, int& height) {
    int channels = 0;
    unsigned char* data = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width,
                                                &height, &channels, 4);
    if (!data) return {};
    std::vector<std::uint8_t> rgba(data, data + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(data);
    return rgba;
}

}  // namespace lf
