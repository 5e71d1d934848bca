#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/core/Overlay.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/InterfaceDraw.h"

namespace lf {

class Mesh;
class ParticleSystem;
class RenderTexture;
class Texture;
struct Material;

// The light and air of the world, shared by every camera.
struct RenderSettings {
    Vec3 lightDirection = glm::normalize(Vec3{-0.35f, -1.0f, 0.45f});  // where the light goes
    Color lightColor{1.0f, 0.96f, 0.9f, 1.0f};
    Color ambientColor{0.48f, 0.5f, 0.56f, 1.0f};
    bool fog = true;
    Color fogColor{0.74f, 0.82f, 0.9f, 1.0f};
    float fogStart = 60;  // distance from the camera where the fog begins
    float fogEnd = 240;   // and where it hides everything
};

struct DrawItem {
    const std::shared_ptr<Mesh>* mesh;
    const Material* material;
    Mat4 model;
    float distance;  // from the camera, to order transparent items
};

// Whether two items can go in one instanced draw: the same mesh, texture, lighting and pass.
// Colour and emission travel with each instance, so materials that differ only there share.
bool DrawsTogether(const DrawItem& a, const DrawItem& b);
// The opaque order: items that draw together side by side, nearest first within a run (a
// software rasteriser then skips more hidden pixels).
bool BatchOrder(const DrawItem& a, const DrawItem& b);

struct CameraView {
    Camera* camera;
    Mat4 view;
    Mat4 projection;
    Vec3 position;
    RenderTexture* target;    // null: the screen
    int x, y, width, height;  // pixels of the target
    CameraClear clearFlags;
    Color background;
    float fraction;  // where the picture lies between the last two game frames
};

// A render texture's pixels on their way back from the GPU.
class PixelRead {
  public:
    virtual ~PixelRead() = default;
    // Once the pixels have arrived, puts them into `into` (resized) and answers true; before,
    // answers false at once instead of waiting for the drawing to finish.
    virtual bool TryFinish(Texture& into) = 0;
};

// Draws what the renderer collected: opaque items in batch order, transparent ones far to
// near. The GL backend puts it on the screen; the null backend draws nothing but still
// answers reads with blank pictures of the right size.
class RenderBackend {
  public:
    virtual ~RenderBackend() = default;
    // `screen` is where the picture lies on the window; what is around it stays black.
    virtual void BeginFrame(const PixelRect& screen) = 0;
    virtual void DrawCamera(const CameraView& view, std::span<const DrawItem> opaque,
                            std::span<const DrawItem> transparent,
                            std::span<ParticleSystem* const> particles,
                            const RenderSettings& settings) = 0;
    // One layer of the interface, its items back to front.
    virtual void DrawInterface(std::span<const InterfaceItem> items) = 0;
    virtual void DrawOverlay(std::span<const OverlayShape> shapes) = 0;
    virtual void EndFrame() = 0;
    // The pixels of a render texture (or of the picture on the screen, when null) into `into`,
    // resized.
    virtual void ReadPixels(const RenderTexture* source, Texture& into) = 0;
    // Starts reading a render texture's pixels as it stands after the drawing asked for so far.
    // Unless a backend can do better, the read happens at the first TryFinish, waiting.
    virtual std::unique_ptr<PixelRead> StartReadPixels(const RenderTexture& source);
    // Gives a texture its place on the GPU ahead of its first drawing, which then costs only
    // the copy of its pixels.
    virtual void PrepareTexture(const std::shared_ptr<Texture>&) {}
    virtual int drawCalls() const = 0;
    // False when nothing is drawn, so the renderer need not cull or collect draw lists.
    virtual bool draws() const { return true; }
};

class NullRenderBackend final : public RenderBackend {
  public:
    void BeginFrame(const PixelRect& screen) override;
    void DrawCamera(const CameraView&, std::span<const DrawItem>, std::span<const DrawItem>,
                    std::span<ParticleSystem* const>, const RenderSettings&) override {}
    void DrawInterface(std::span<const InterfaceItem>) override {}
    void DrawOverlay(std::span<const OverlayShape>) override {}
    void EndFrame() override {}
    void ReadPixels(const RenderTexture* source, Texture& into) override;
    int drawCalls() const override { return 0; }
    bool draws() const override { return false; }

  private:
    int width_ = 1;
    int height_ = 1;
};

}  // namespace lf
