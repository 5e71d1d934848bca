#pragma once

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/SceneContext.h"
#include "platform/core/Sequence.h"

namespace lf {
class Texture;
}

namespace Tarvo {

enum class SharedImageType { PNG = 0, GIF = 1, Both = 2 };

// Takes a picture of what the main camera sees at the moment the player dies, for the share
// panel; the interface is not in it. The first instance serves the whole app.
class ScreenshotSharer : public lf::Behaviour {
  public:
    static ScreenshotSharer* Instance() { return lf::FindSceneInstance<ScreenshotSharer>(); }

    bool disableSharing = false;
    // Creation always makes it PNG.
    SharedImageType sharedImageFormat = SharedImageType::Both;

    // The last death's picture, or null before the first.
    const std::shared_ptr<lf::Texture>& CapturedScreenshot() const { return capturedScreenshot_; }

    void Awake() override;
    // Draws the picture's target once at start-up: the first drawing into a new target costs
    // the driver far more than a frame, and the crash frame has no time to spare.
    void Start() override;
    // Listens to the player's death while enabled.
    void OnEnable() override;
    void OnDisable() override;

  private:
    void PlayerController_PlayerDied();
    lf::Sequence CRWarmUp();
    lf::Sequence CRTakeScreenshot();

    std::shared_ptr<lf::Texture> capturedScreenshot_;
    // Made with the warm-up, to become the first picture.
    std::shared_ptr<lf::Texture> readyPicture_;
};

}  // namespace Tarvo
