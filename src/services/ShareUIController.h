#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Sequence.h"

namespace lf {
class Button;
class Graphic;
class Image;
class RectTransform;
class Text;
class Texture;
}  // namespace lf

enum class ScaleMode { AutoHeight = 0, AutoWidth = 1 };
enum class ImageFormat { GIF = 0, PNG = 1 };

// The share panel of the game-over screen: the death picture fitted into its frame, or in GIF
// mode the message that no clip exists. No sharing service is built in: sharing a PNG saves
// the picture into the player's pictures folder and says where it went.
class ShareUIController : public lf::Behaviour {
  public:
    std::shared_ptr<lf::Texture> ImgTex;
    lf::Ref<lf::RectTransform> container;
    lf::Ref<lf::Image> staticImage;
    lf::Ref<lf::GameObject> noImageMsg;
    lf::Ref<lf::GameObject> clipPlayer;
    lf::Ref<lf::GameObject> noClipMsg;
    lf::Ref<lf::Button> gifButton;
    lf::Ref<lf::Button> pngButton;
    ScaleMode scaleMode = ScaleMode::AutoHeight;
    lf::Color buttonEnableColor{1, 1, 1, 1};
    lf::Color buttonDisableColor{0.5f, 0.5f, 0.5f, 1};
    ImageFormat ImageType = ImageFormat::PNG;
    // The backdrop, bars and logos: hidden at creation and never shown again.
    std::vector<lf::Ref<lf::GameObject>> decorations;
    // Where the last share went, or why it failed; may be unset.
    lf::Ref<lf::Text> statusText;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void SwitchFormat();
    void Share();
    void SharePNG();
    void ShareGIF();
    void LoadStaticImage();
    void ScaleContainer(float aspect);

    // The folder every picture the player saves goes to (Share and F12): "Lanefire" in the
    // desktop's pictures folder, or the data folder where there is no home folder.
    static std::filesystem::path PicturesFolder();

  private:
    lf::Sequence CRPlayClip();
    void Say(const std::string& message);

    lf::Ref<lf::Graphic> gifImage_;
    lf::Ref<lf::Graphic> pngImage_;
    lf::Vec2 imageArea_{0, 0};
};
