/*
 * Turns the scene into backend calls: the engine's render hook runs DrawFrame, which passes each
 * live camera to RenderCamera, then draws the interface and overlay, and last serves a pending
 * screenshot. RenderCamera culls by layer and frustum, splits the rest into opaque and transparent
 * lists, sorts both and hands them to the backend. Those lists are members refilled for each
 * camera, so their storage is reused, and their items hold bare pointers into the scene. The
 * batching rules and the null backend's answers live here as well.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <tuple>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/MeshHolder.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/PngFile.h"

namespace lf {

namespace {

// The six planes of the clip volume of `m` (clip = m × world), each as (normal, distance) with
// the inside where dot(normal, p) + distance >= 0.
std::array<Vec4, 6> FrustumPlanes(const Mat4& m) {
    // Matrices are indexed column first, so a row is gathered across the columns. A clip-space
    // point is inside when x, y and z each lie between -w and w, and each half of that is one
    // plane: x >= -w becomes row3 + row0. The planes are not normalised, which is enough for a
    // sign test but not for measuring distances.
    const Vec4 row0{m[0][0], m[1][0], m[2][0], m[3][0]};
    const Vec4 row1{m[0][1], m[1][1], m[2][1], m[3][1]};
    const Vec4 row2{m[0][2], m[1][2], m[2][2], m[3][2]};
    const Vec4 row3{m[0][3], m[1][3], m[2][3], m[3][3]};
    return {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
}

bool Outside(const std::array<Vec4, 6>& planes, const Bounds& box) {
    for (const Vec4& plane : planes) {
        const Vec3 normal{plane.x, plane.y, plane.z};
        // The box's corner furthest along the plane's normal.
        const Vec3 reach = box.center + Vec3{normal.x >= 0 ? box.extents.x : -box.extents.x,
                                             normal.y >= 0 ? box.extents.y : -box.extents.y,
                                             normal.z >= 0 ? box.extents.z : -box.extents.z};
        // When even the furthest corner is behind a plane, the whole box is. With normal (1, 0, 0)
        // and w = 5, a box centred at x = -7 with extent 1 reaches -6, which gives -1: outside.
        if (glm::dot(normal, reach) + plane.w < 0) return true;
    }
    // A box near a frustum corner can pass all six tests and still be out of view; that costs a
    // wasted draw, not a missing object.
    return false;
}

// The order of the fields that decide whether two items draw together.
auto BatchKey(const DrawItem& item) {
    return std::tuple(item.mesh->get(), item.material->texture.get(), item.material->lit,
                      item.material->transparent);
}

}  // namespace

bool DrawsTogether(const DrawItem& a, const DrawItem& b) {
    return BatchKey(a) == BatchKey(b);
}

bool BatchOrder(const DrawItem& a, const DrawItem& b) {
    const auto keyA = BatchKey(a);
    const auto keyB = BatchKey(b);
    // Mesh and texture compare by address, so the order of the runs means nothing; what counts is
    // that equal keys end up side by side.
    if (keyA != keyB) return keyA < keyB;
    return a.distance < b.distance;
}

void NullRenderBackend::BeginFrame(const PixelRect& screen) {
    width_ = screen.width;
    height_ = screen.height;
}

void NullRenderBackend::ReadPixels(const RenderTexture* source, Texture& into) {
    into.Reinitialize(source ? source->width() : width_, source ? source->height() : height_);
}

namespace {
// Keeps references only, so the backend and the source must both outlive the read.
class WaitingPixelRead final : public PixelRead {
  public:
    WaitingPixelRead(RenderBackend& backend, const RenderTexture& source)
        : backend_(backend), source_(source) {}
    bool TryFinish(Texture& into) override {
        backend_.ReadPixels(&source_, into);
        return true;
    }

  private:
    RenderBackend& backend_;
    const RenderTexture& source_;
};
}  // namespace

std::unique_ptr<PixelRead> RenderBackend::StartReadPixels(const RenderTexture& source) {
    return std::make_unique<WaitingPixelRead>(*this, source);
}

Renderer::Renderer(Engine& engine, std::unique_ptr<RenderBackend> backend)
    : engine_(engine), backend_(std::move(backend)) {
    assert(current_ == nullptr && "one renderer at a time");
    current_ = this;
    hook_ = engine.AddHook(FrameStage::Render, [this] { DrawFrame(); });
    // A camera drawn on request, inside a game frame, shows that frame as it stands.
    Camera::SetRenderer([this](Camera& camera) { RenderCamera(camera, 1); });
}

Renderer::~Renderer() {
    // Both callbacks capture this renderer, so they are taken back before it goes.
    Camera::SetRenderer(nullptr);
    engine_.RemoveHook(hook_);
    current_ = nullptr;
}

void Renderer::DrawFrame() {
    backend_->BeginFrame(Screen::area());
    // A camera's callbacks may enable or disable cameras; draw the ones there were.
    cameras_.assign(Camera::allCameras().begin(), Camera::allCameras().end());
    // Summed over the frame's cameras, so a renderer seen by two of them counts twice.
    visibleRenderers_ = 0;
    for (Camera* camera : cameras_) {
        if (camera->IsAlive() && camera->isActiveAndEnabled()) {
            RenderCamera(*camera, Time::drawFraction());
        }
    }
    if (backend_->draws()) DrawInterface();
    backend_->EndFrame();
    mostDrawCalls_ = std::max(mostDrawCalls_, backend_->drawCalls());
    if (screenshotPending()) WriteScreenshot();
}

// The interface's layers by draw order, each laid out as it stands after this frame's
// updates, then the overlay on top.
void Renderer::DrawInterface() {
    layers_.assign(InterfaceLayer::Shown().begin(), InterfaceLayer::Shown().end());
    // An insertion sort: stable like std::stable_sort, but without its buffer each frame.
    for (std::size_t i = 1; i < layers_.size(); ++i) {
        // Strictly greater, so layers of equal order keep the sequence they came in.
        for (std::size_t j = i; j > 0 && layers_[j - 1]->drawOrder() > layers_[j]->drawOrder();
             --j) {
            std::swap(layers_[j - 1], layers_[j]);
        }
    }
    for (InterfaceLayer* layer : layers_) {
        backend_->DrawInterface(layer->Build(Time::drawFraction()));
    }
    if (!overlay_) return;
    overlayShapes_.clear();
    overlay_->Layout(overlayShapes_, Screen::width(), Screen::height());
    if (!overlayShapes_.empty()) backend_->DrawOverlay(overlayShapes_);
}

void Renderer::RenderCamera(Camera& camera, float fraction) {
    // Sent before the matrices and the renderer list are read, so what a callback changes there
    // can still count in this picture.
    camera.SendPreCull();
    if (!backend_->draws()) {
        camera.SendPreRender();
        return;
    }
    const std::array<Vec4, 6> planes = FrustumPlanes(camera.DrawnCullingMatrix(fraction));
    // The fourth column of the matrix holds the translation, here the camera's drawn position.
    const Vec3 eye = Vec3(camera.transform().DrawnMatrix(fraction)[3]);
    opaque_.clear();
    transparent_.clear();
    for (MeshRenderer* renderer : MeshRenderer::enabledRenderers()) {
        GameObject& object = renderer->gameObject();
        if (!camera.Sees(object.layer())) continue;
        const MeshHolder* filter = object.GetComponent<MeshHolder>();
        const Material* material = renderer->sharedMaterial().get();
        if (!filter || !filter->sharedMesh() || !material) continue;
        const Mat4 model = object.transform().DrawnMatrix(fraction);
        const Bounds box = filter->sharedMesh()->bounds().Transformed(model);
        if (Outside(planes, box)) continue;
        // The item points at the holder's own mesh pointer and at the material without sharing
        // ownership, so both must stay in place until DrawCamera returns, through the pre-render
        // callback too.
        const DrawItem item{&filter->sharedMesh(), material, model, glm::length(box.center - eye)};
        (material->transparent ? transparent_ : opaque_).push_back(item);
    }
    visibleRenderers_ += static_cast<int>(opaque_.size() + transparent_.size());
    std::sort(opaque_.begin(), opaque_.end(), BatchOrder);
    // Far to near, so nearer see-through surfaces blend over farther ones.
    std::sort(transparent_.begin(), transparent_.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
    particles_.clear();
    for (ParticleSystem* system : ParticleSystem::enabledSystems()) {
        if (system->particleCount() > 0 && camera.Sees(system->gameObject().layer())) {
            particles_.push_back(system);
        }
    }
    camera.SendPreRender();

    // The rectangle's origin is a fraction of the target: x = 0.5 on a target 1280 wide starts at
    // pixel 640.
    const ViewportRect rect = camera.rect();
    const int targetWidth = camera.targetWidth();
    const int targetHeight = camera.targetHeight();
    const CameraView view{&camera,
                          camera.DrawnWorldToCameraMatrix(fraction),
                          camera.DrawnProjectionMatrix(fraction),
                          eye,
                          camera.targetTexture(),
                          static_cast<int>(rect.x * static_cast<float>(targetWidth)),
                          static_cast<int>(rect.y * static_cast<float>(targetHeight)),
                          camera.pixelWidth(),
                          camera.pixelHeight(),
                          camera.clearFlags,
                          camera.backgroundColor,
                          fraction};
    backend_->DrawCamera(view, opaque_, transparent_, particles_, settings_);
}

void Renderer::ReadPixels(const RenderTexture& source, Texture& into) {
    backend_->ReadPixels(&source, into);
}

std::unique_ptr<PixelRead> Renderer::StartReadPixels(const RenderTexture& source) {
    return backend_->StartReadPixels(source);
}

void Renderer::RequestScreenshot(std::filesystem::path file) {
    // A non-empty path is itself the pending flag, so a second request before the next frame is
    // drawn replaces the first.
    screenshotFile_ = std::move(file);
}

void Renderer::WriteScreenshot() {
    Texture picture(1, 1);
    backend_->ReadPixels(nullptr, picture);
    // Textures keep their rows from the bottom up; the file wants them from the top down.
    const int width = picture.width();
    const int height = picture.height();
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Color c = picture.GetPixel(x, y);
            // Flips the row: with a height of 3, y = 0 lands in row 2, the last of the file.
            std::uint8_t* out =
                rows.data() + (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
            // Adding a half rounds to the nearest step instead of cutting down: 0.5 gives 127.5 +
            // 0.5, stored as 128.
            out[0] = static_cast<std::uint8_t>(c.x * 255.0f + 0.5f);
            out[1] = static_cast<std::uint8_t>(c.y * 255.0f + 0.5f);
            out[2] = static_cast<std::uint8_t>(c.z * 255.0f + 0.5f);
            // The file is opaque whatever alpha the picture holds.
            out[3] = 255;
        }
    }
    lastScreenshotWritten_ = WritePng(screenshotFile_, width, height, rows);
    if (lastScreenshotWritten_) {
        Debug::Log("Screenshot written to " + screenshotFile_.string());
    } else {
        Debug::LogError("The screenshot could not be written to " + screenshotFile_.string());
    }
    // Cleared after a failure as well, so a file that cannot be written is tried once and not
    // again every frame.
    screenshotFile_.clear();
}

}  // namespace lf
