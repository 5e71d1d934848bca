#pragma once

#include <cstdint>

namespace lf {

// An offscreen picture that a camera can draw into. The backend keeps the pixels; reading
// them into a Texture goes through the Renderer.
class RenderTexture {
  public:
    RenderTexture(int width, int height, int depthBits = 24);
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int depthBits() const { return depthBits_; }
    // Names this texture to the backend; never reused.
    std::uint64_t id() const { return id_; }

    // A texture from a pool of free ones, until released.
    static RenderTexture* GetTemporary(int width, int height, int depthBits = 24);
    static void ReleaseTemporary(RenderTexture* texture);

  private:
    int width_;
    int height_;
    int depthBits_;
    std::uint64_t id_;
};

}  // namespace lf
