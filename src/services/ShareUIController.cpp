/*
 * Fits the captured picture into the panel's frame and, on a share, writes it to disk as a PNG.
 * ImageType steers the panel: enabling it, switching the format and sharing all branch on it, and
 * Update colours the two format buttons from it. Awake has to run before a picture is loaded,
 * since it records the frame size that the scaling divides. ImgTex is set from outside and may be
 * null; a message then stands in for the picture, and a share ends early.
 */
#include "services/ShareUIController.h"

#include <chrono>
#include <cstdio>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Texture.h"
#include "platform/system/Application.h"
#include "platform/system/Clock.h"
#include "platform/system/UserFolders.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace lf;

namespace {

constexpr const char* kPlugin = "a native sharing plugin, which this game does not include";

void SetShown(const Ref<GameObject>& element, bool shown) {
    if (element) element->SetActive(shown);
}

// For components: the whole owning object is switched, not just the component. A Ref<GameObject>
// fits both overloads, and the plain one above wins.
template <class T>
void SetShown(const Ref<T>& component, bool shown) {
    if (component) component->gameObject().SetActive(shown);
}

// "lanefire-20261223-221530.png", in local time, so pictures sort by when they were taken.
std::string PictureName() {
    using namespace std::chrono;
    const auto now = floor<seconds>(Clock::Now());
    // The shifted time is then split as if it were UTC, which yields the local date: 23:30 UTC
    // with an offset of one hour gives 00:30 under the next day's date.
    const auto local = now + Clock::UtcOffset(now);
    const auto day = floor<days>(local);
    const year_month_day date{day};
    const hh_mm_ss time{local - day};
    char name[64];
    std::snprintf(name, sizeof name, "lanefire-%04d%02u%02u-%02d%02d%02d.png",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return name;
}

}  // namespace

void ShareUIController::Awake() {
    if (gifButton) gifImage_ = gifButton->targetGraphic();
    if (pngButton) pngImage_ = pngButton->targetGraphic();
    if (container) {
        // Kept because ScaleContainer overwrites sizeDelta later; pictures are scaled against this
        // first size, not against the fit of the one before.
        imageArea_ = container->sizeDelta;
        if (staticImage) {
            if (auto* rect = staticImage->GetComponent<RectTransform>())
                rect->sizeDelta = imageArea_;
        }
        if (clipPlayer) {
            if (auto* rect = clipPlayer->GetComponent<RectTransform>())
                rect->sizeDelta = imageArea_;
        }
    }
    SetShown(noImageMsg, false);
    SetShown(noClipMsg, false);
    for (const Ref<GameObject>& decoration : decorations) SetShown(decoration, false);
}

void ShareUIController::OnEnable() {
    Say("");
    if (ImageType == ImageFormat::PNG) {
        LoadStaticImage();
    } else {
        StartCoroutine(CRPlayClip());
    }
}

void ShareUIController::Update() {
    const bool png = ImageType == ImageFormat::PNG;
    // Set on each update, so the buttons follow ImageType even when it is assigned directly and
    // not through SwitchFormat.
    if (pngImage_) pngImage_->color = png ? buttonEnableColor : buttonDisableColor;
    if (gifImage_) gifImage_->color = png ? buttonDisableColor : buttonEnableColor;
}

void ShareUIController::LoadStaticImage() {
    if (ImgTex) {
        SetShown(noImageMsg, false);
        const std::shared_ptr<Sprite> sprite = Sprite::Create(ImgTex);
        if (staticImage) {
            staticImage->sprite = sprite;
            staticImage->SetNativeSize();
            // AutoHeight fits the width and lets the height follow; AutoWidth does the reverse. In
            // an area 300 wide, a 1200 by 2400 picture gets the scale 0.25 and shows at 300 by
            // 600. ScaleContainer then receives the aspect 0.5 and makes the container 300 by 600
            // as well.
            const float scale = scaleMode == ScaleMode::AutoHeight ? imageArea_.x / sprite->size.x
                                                                   : imageArea_.y / sprite->size.y;
            staticImage->transform().SetLocalScale(Vec3(scale, scale, 1));
        }
        ScaleContainer(sprite->size.x / sprite->size.y);
    } else {
        SetShown(noImageMsg, true);
    }
    SetShown(clipPlayer, false);
    SetShown(staticImage, true);
}

Sequence ShareUIController::CRPlayClip() {
    SetShown(staticImage, false);
    SetShown(clipPlayer, true);
    co_await NextFrame();
    SetShown(noClipMsg, true);
}

void ShareUIController::ScaleContainer(float aspect) {
    // An aspect of zero or less has no usable size, so the container stays as it is. Otherwise one
    // side is left alone, and repeating the call in the same mode gives the same result.
    if (!container || aspect <= 0) return;
    const Vec2 size = container->sizeDelta;
    container->sizeDelta = scaleMode == ScaleMode::AutoHeight ? Vec2(size.x, size.x / aspect)
                                                              : Vec2(size.y * aspect, size.y);
}

void ShareUIController::SwitchFormat() {
    if (ImageType == ImageFormat::GIF) {
        ImageType = ImageFormat::PNG;
        LoadStaticImage();
    } else {
        ImageType = ImageFormat::GIF;
        StartCoroutine(CRPlayClip());
    }
}

void ShareUIController::Share() {
    if (ImageType == ImageFormat::PNG) {
        SharePNG();
    } else {
        ShareGIF();
    }
}

void ShareUIController::SharePNG() {
    if (!ImgTex) {
        Debug::Log("SharePNG failed: no captured screenshot.");
        Say("No picture to share yet.");
        return;
    }
    Debug::Log(std::string("SharePNG: sharing needs ") + kPlugin + ".");
    const std::filesystem::path folder = PicturesFolder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path file = FreeFileName(folder / PictureName());
    // A folder that already exists is no error. When creating it fails, the save is not tried, and
    // the system's reason goes into both the log and the panel.
    if (error || !SavePng(*ImgTex, file)) {
        const std::string reason = error ? ": " + error.message() : "";
        Debug::LogWarning("Could not save the picture in " + folder.string() + reason);
        Say("Could not save the picture in\n" + ShownFolder(folder) + reason);
        return;
    }
    Debug::Log("Picture saved to " + file.string());
    // The page's folder is none the player can open; the browser's downloads hold the picture.
    if (Application::downloadsPictures()) {
        Say("Downloaded\n" + file.filename().string());
        return;
    }
    Say("Saved to\n" + ShownFolder(folder) + "\n" + file.filename().string());
}

void ShareUIController::ShareGIF() {
    // Only logs; unlike SharePNG it leaves the status text as it was.
    Debug::Log(std::string("ShareGIF: sharing needs ") + kPlugin + ".");
}

std::filesystem::path ShareUIController::PicturesFolder() {
    const std::filesystem::path desktop = DesktopPicturesFolder();
    return desktop.empty() ? Application::dataFolder() : desktop / "Lanefire";
}

void ShareUIController::Say(const std::string& message) {
    if (statusText) statusText->text = message;
}
