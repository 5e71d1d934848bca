#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lf::gl {

// Small owners of OpenGL objects; each deletes its object when it goes. They need a current
// GL context, and are used only inside the GL backend.

class Program {
  public:
    // On failure the program is empty and `error` holds the compiler's or linker's log.
    static Program Compile(std::string_view vertexSource, std::string_view fragmentSource,
                           std::string& error);
    Program() = default;
    Program(Program&& other) noexcept;
    Program& operator=(Program&& other) noexcept;
    ~Program();

    explicit operator bool() const { return id_ != 0; }
    unsigned id() const { return id_; }
    int Uniform(const char* name) const;

  private:
    unsigned id_ = 0;
};

// Interleaved vertices: position (3), normal (3), colour (4), uv (2).
struct Vertex {
    float position[3];
    float normal[3];
    float color[4];
    float uv[2];
};

// What one copy of a mesh in an instanced draw brings of its own.
struct Instance {
    float model[16];
    float normalMatrix[9];
    float color[4];
    float emission[3];
};

// Instances refilled for every camera; the storage grows when a pass needs more and is
// otherwise reused, so steady frames allocate nothing.
class InstanceBuffer {
  public:
    InstanceBuffer() = default;
    InstanceBuffer(const InstanceBuffer&) = delete;
    InstanceBuffer& operator=(const InstanceBuffer&) = delete;
    ~InstanceBuffer();

    void Upload(std::span<const Instance> instances);
    unsigned id() const { return id_; }

  private:
    unsigned id_ = 0;
    std::size_t capacity_ = 0;
};

class MeshBuffers {
  public:
    MeshBuffers() = default;
    MeshBuffers(MeshBuffers&& other) noexcept;
    MeshBuffers& operator=(MeshBuffers&& other) noexcept;
    ~MeshBuffers();

    void Upload(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices);
    void Draw() const;
    // `count` copies, each with the instance at `first` onwards in `instances`.
    void DrawInstances(const InstanceBuffer& instances, std::size_t first, int count) const;
    bool empty() const { return indexCount_ == 0; }

  private:
    void Release();
    unsigned vertexArray_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    int indexCount_ = 0;
};

class Texture {
  public:
    Texture() = default;
    Texture(Texture&& other) noexcept;
    Texture& operator=(Texture&& other) noexcept;
    ~Texture();

    // RGBA, 8 bits a channel, rows from the bottom up.
    void Upload(int width, int height, const std::uint8_t* rgba, bool smooth = true);
    void Bind(int unit) const;
    unsigned id() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    unsigned id_ = 0;
    int width_ = 0;
    int height_ = 0;
};

// A colour texture with a depth buffer, to render a camera into.
class RenderTarget {
  public:
    RenderTarget() = default;
    RenderTarget(RenderTarget&& other) noexcept;
    RenderTarget& operator=(RenderTarget&& other) noexcept;
    ~RenderTarget();

    void Resize(int width, int height);
    void Bind() const;
    const Texture& color() const { return color_; }
    int width() const { return color_.width(); }
    int height() const { return color_.height(); }

  private:
    void Release();
    unsigned framebuffer_ = 0;
    unsigned depth_ = 0;
    Texture color_;
};

// Binds the window's own framebuffer, drawing into the given part of it.
void BindScreen(int x, int y, int width, int height);

// Reads the bound framebuffer as RGBA, rows from the top down (as image files store them).
std::vector<std::uint8_t> ReadPixels(int width, int height);

}  // namespace lf::gl
