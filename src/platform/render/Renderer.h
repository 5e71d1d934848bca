#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Overlay.h"
#include "platform/render/RenderBackend.h"

namespace lf {

// Draws every frame at the render stage: cameras by depth (each told before it culls and
// before it draws, and seeing only what its culling matrix and mask let through), then the
// canvases, then the overlay. Headless the null backend stands in: the camera callbacks still
// run, so a game behaves the same either way, but nothing is culled or collected.
class Renderer {
  public:
    Renderer(Engine& engine, std::unique_ptr<RenderBackend> backend);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    static Renderer& Current() { return *current_; }
    static bool Exists() { return current_ != nullptr; }

    RenderSettings& settings() { return settings_; }
    RenderBackend& backend() { return *backend_; }

    void DrawFrame();
    // Draws one camera as a picture `fraction` of the way from the game frame before the
    // latest to the latest shows it.
    void RenderCamera(Camera& camera, float fraction);
    // Copies what a render texture holds into a texture (blank, headless).
    void ReadPixels(const RenderTexture& source, Texture& into);
    // The same without waiting for the drawing: the pixels arrive a frame or more later.
    std::unique_ptr<PixelRead> StartReadPixels(const RenderTexture& source);
    void PrepareTexture(const std::shared_ptr<Texture>& texture) {
        backend_->PrepareTexture(texture);
    }

    // The picture of the next drawn frame goes to a PNG file.
    void RequestScreenshot(std::filesystem::path file);
    bool screenshotPending() const { return !screenshotFile_.empty(); }
    // Whether the last screenshot taken reached its file.
    bool lastScreenshotWritten() const { return lastScreenshotWritten_; }

    void SetOverlay(Overlay* overlay) { overlay_ = overlay; }
    Overlay* overlay() const { return overlay_; }
    bool overlayOpen() const { return overlay_ && overlay_->IsOpen(); }

    // What the last frame drew.
    int drawCalls() const { return backend_->drawCalls(); }
    // The most draw calls any frame has needed so far.
    int mostDrawCalls() const { return mostDrawCalls_; }
    int visibleRenderers() const { return visibleRenderers_; }

  private:
    void DrawInterface();
    void WriteScreenshot();

    Engine& engine_;
    std::unique_ptr<RenderBackend> backend_;
    Engine::HookId hook_;
    RenderSettings settings_;
    Overlay* overlay_ = nullptr;
    std::filesystem::path screenshotFile_;
    bool lastScreenshotWritten_ = false;
    std::vector<Camera*> cameras_;
    std::vector<DrawItem> opaque_;
    std::vector<DrawItem> transparent_;
    std::vector<ParticleSystem*> particles_;
    std::vector<InterfaceLayer*> layers_;
    std::vector<OverlayShape> overlayShapes_;
    int visibleRenderers_ = 0;
    int mostDrawCalls_ = 0;

    static inline Renderer* current_ = nullptr;
};

}  // namespace lf
