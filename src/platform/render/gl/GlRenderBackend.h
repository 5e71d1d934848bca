#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Rect.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/gl/GlFont.h"
#include "platform/render/gl/GlResources.h"

namespace lf {

class Mesh;

// The forward renderer on OpenGL 3.3: one directional light with ambient, distance fog, one
// instanced draw per run of items that share a mesh, texture and lighting; the interface and
// overlays as batched quads. Needs the window's GL
// context to be current.
class GlRenderBackend final : public RenderBackend {
  public:
    // A software GL driver compiles a shader variant the first time a draw meets a new
    // combination of state; warming draws each one at start-up, so no frame of play pays it.
    enum class ShaderWarmUp { AtStart, Never };

    explicit GlRenderBackend(ShaderWarmUp warmUp = ShaderWarmUp::AtStart);
    ~GlRenderBackend() override;

    void BeginFrame(const PixelRect& screen) override;
    void DrawCamera(const CameraView& view, std::span<const DrawItem> opaque,
                    std::span<const DrawItem> transparent,
                    std::span<ParticleSystem* const> particles,
                    const RenderSettings& settings) override;
    void DrawInterface(std::span<const InterfaceItem> items) override;
    void DrawOverlay(std::span<const OverlayShape> shapes) override;
    void EndFrame() override;
    void ReadPixels(const RenderTexture* source, Texture& into) override;
    std::unique_ptr<PixelRead> StartReadPixels(const RenderTexture& source) override;
    void PrepareTexture(const std::shared_ptr<Texture>& texture) override { TextureFor(texture); }
    int drawCalls() const override { return drawCalls_; }

  private:
    // Every draw goes through one of these.
    enum class Pass { Opaque, SeeThrough, Particles, Interface };

    struct UploadedMesh {
        std::weak_ptr<Mesh> source;
        gl::MeshBuffers buffers;
    };
    struct UploadedTexture {
        const Texture* source;
        std::uint64_t revision;
        gl::Texture texture;
    };

    void UsePass(Pass pass);
    void WarmUp();
    const gl::MeshBuffers& MeshFor(const std::shared_ptr<Mesh>& mesh);
    const gl::Texture* TextureFor(const std::shared_ptr<Texture>& texture);
    gl::RenderTarget& TargetFor(const RenderTexture& texture);
    void BindTarget(const RenderTexture* target);
    void BindScreen();
    void FillInstances(std::span<const DrawItem> opaque, std::span<const DrawItem> transparent);
    void DrawBatches(std::span<const DrawItem> items, std::size_t firstInstance);
    void DrawParticles(std::span<ParticleSystem* const> systems, const Mat4& view, float fraction);
    void AddQuad(Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color);
    Vec2 UsePlainTexture();
    void AddImage(const InterfaceItem& item);
    void AddText(const InterfaceItem& item);
    void AddTextLines(const gl::Font& font, const InterfaceText& text, const Rect& rect,
                      Color color);
    void AddLine(const gl::Font& font, std::string_view line, Vec2 pen, float pixels, Color color);
    void FlushQuads(const gl::Texture* texture);

    gl::Program lit_;
    gl::Program flat_;
    gl::Font font_;
    gl::Font boldFont_;
    gl::Texture white_;
    gl::MeshBuffers quads_;
    gl::MeshBuffers particles_;
    gl::InstanceBuffer instanceBuffer_;
    std::vector<gl::Instance> instances_;
    std::vector<gl::Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    // An RGB texture widened for upload; kept, as the death picture is uploaded at each crash.
    std::vector<std::uint8_t> rgbaScratch_;
    std::vector<gl::Vertex> scratchVertices_;
    std::vector<std::uint32_t> scratchIndices_;
    std::unordered_map<const Mesh*, UploadedMesh> meshes_;
    std::unordered_map<const Texture*, UploadedTexture> textures_;
    std::unordered_map<std::uint64_t, gl::RenderTarget> targets_;
    // The picture on the window's drawable; every screen viewport is offset to it.
    int originX_ = 0;
    int originY_ = 0;
    int width_ = 1;
    int height_ = 1;
    int drawCalls_ = 0;
    const gl::Texture* batchTexture_ = nullptr;
};

}  // namespace lf
