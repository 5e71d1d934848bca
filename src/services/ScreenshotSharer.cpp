#include "services/ScreenshotSharer.h"

#include "platform/core/CreationRules.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "player/PlayerController.h"
#include "services/PremiumFeaturesManager.h"

namespace Tarvo {

namespace {
constexpr int kDepthBits = 24;
}

void ScreenshotSharer::Awake() {
    if (!lf::KeepFirstInstance(instance_, *this, lf::DuplicateRemoval::AtEndOfFrame)) return;
    sharedImageFormat = SharedImageType::PNG;
}

void ScreenshotSharer::Start() {
    if (instance_.get() == this) StartCoroutine(CRWarmUp());
}

void ScreenshotSharer::OnEnable() {
    PlayerController::PlayerDied.Add(*this, &ScreenshotSharer::PlayerController_PlayerDied);
}

void ScreenshotSharer::OnDisable() {
    PlayerController::PlayerDied.Remove(*this, &ScreenshotSharer::PlayerController_PlayerDied);
}

void ScreenshotSharer::PlayerController_PlayerDied() {
    if (!PremiumFeaturesManager::FeaturesOn() || disableSharing) return;
    if (sharedImageFormat == SharedImageType::GIF) return;
    StartCoroutine(CRTakeScreenshot());
}

lf::Sequence ScreenshotSharer::CRWarmUp() {
    co_await lf::EndOfFrame();
    lf::Camera* camera = lf::Camera::main();
    // Headless nothing is drawn, and the camera's callbacks must run only when a game's do.
    if (!camera || !lf::Renderer::Exists() || !lf::Renderer::Current().backend().draws()) {
        co_return;
    }
    lf::RenderTexture* target =
        lf::RenderTexture::GetTemporary(lf::Screen::width(), lf::Screen::height(), kDepthBits);
    camera->SetTargetTexture(target);
    camera->Render();
    camera->SetTargetTexture(nullptr);
    lf::RenderTexture::ReleaseTemporary(target);
}

lf::Sequence ScreenshotSharer::CRTakeScreenshot() {
    co_await lf::EndOfFrame();
    lf::Camera* camera = lf::Camera::main();
    if (!camera) co_return;
    lf::RenderTexture* target =
        lf::RenderTexture::GetTemporary(lf::Screen::width(), lf::Screen::height(), kDepthBits);
    camera->SetTargetTexture(target);
    camera->Render();
    // Back on the screen before the next frame draws, so the screen never misses the world.
    camera->SetTargetTexture(nullptr);
    std::unique_ptr<lf::PixelRead> read;
    if (lf::Renderer::Exists()) read = lf::Renderer::Current().StartReadPixels(*target);
    if (!capturedScreenshot_) {
        capturedScreenshot_ = std::make_shared<lf::Texture>(target->width(), target->height(),
                                                            lf::TextureFormat::RGB24);
    }
    // Waiting for the GPU to finish the picture would stall the frame; a later one takes it.
    co_await lf::NextFrame();
    do {
        co_await lf::NextFrame();
    } while (read && !read->TryFinish(*capturedScreenshot_));
    capturedScreenshot_->MarkChanged();
    lf::RenderTexture::ReleaseTemporary(target);
}

}  // namespace Tarvo
