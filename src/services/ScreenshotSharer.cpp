#include "services/ScreenshotSharer.h"

#include "platform/core/CreationRules.h"
#include "platform/core/Screen.h"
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
    if (!lf::KeepFirstInstance(lf::SceneInstance<ScreenshotSharer>(), *this,
                               lf::DuplicateRemoval::AtEndOfFrame))
        return;
    sharedImageFormat = SharedImageType::PNG;
}

void ScreenshotSharer::Start() {
    if (Instance() == this) StartCoroutine(CRWarmUp());
}

void ScreenshotSharer::OnEnable() {
    PlayerController::PlayerDied().Add(*this, &ScreenshotSharer::PlayerController_PlayerDied);
}

void ScreenshotSharer::OnDisable() {
    PlayerController::PlayerDied().Remove(*this, &ScreenshotSharer::PlayerController_PlayerDied);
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
    // Its picture too, here and on the GPU, so that neither the crash frame nor the game-over
    // screen makes room for a screenful of new pixels.
    readyPicture_ =
        std::make_shared<lf::Texture>(target->width(), target->height(), lf::TextureFormat::RGB24);
    lf::Renderer::Current().PrepareTexture(readyPicture_);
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
    if (!capturedScreenshot_) {
        capturedScreenshot_ = readyPicture_
                                  ? std::move(readyPicture_)
                                  : std::make_shared<lf::Texture>(target->width(), target->height(),
                                                                  lf::TextureFormat::RGB24);
    }
    // Asked for in the next frame, the copy neither waits for the picture to be drawn nor adds
    // to the crash frame; a later frame still takes the pixels, so none waits for the GPU.
    co_await lf::NextFrame();
    std::unique_ptr<lf::PixelRead> read;
    if (lf::Renderer::Exists()) read = lf::Renderer::Current().StartReadPixels(*target);
    do {
        co_await lf::NextFrame();
    } while (read && !read->TryFinish(*capturedScreenshot_));
    capturedScreenshot_->MarkChanged();
    lf::RenderTexture::ReleaseTemporary(target);
}

}  // namespace Tarvo
