#include "content/Palette.h"
#include "content/ui/Screens.h"
#include "content/ui/Widgets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/ShareUIController.h"
#include "ui/UIManager.h"

using namespace lf;
namespace pal = content::palette;

namespace content::ui {

namespace {

constexpr Vec2 kFrameSize{240, 426};
constexpr float kColumnX = 130;

}  // namespace

// A strip across the middle of the game-over screen: the death picture in a frame that takes its
// shape, the format switch, share and close. The heading and the score above it, and restart
// and the menu below it, stay in sight; it covers only the cards, which CLOSE shows again.
void BuildSharePanel(Transform& canvas, UIManager& screens) {
    RectTransform& root = Group("SharePanel", canvas, kCentre, {0, 30}, {1040, 460});
    Image& card = root.gameObject().AddComponent<Image>();
    card.color = pal::kPanel;
    Transform& panel = root.transform();

    Image& frame = Panel("Container", panel, kLeft, {160, 0}, kFrameSize, kWhite);
    RectTransform& container = *frame.GetComponent<RectTransform>();
    Image& picture = Panel("StaticImage", frame.transform(), kCentre, {0, 0}, kFrameSize, kWhite);
    Image& clip =
        Panel("ClipPlayer", frame.transform(), kCentre, {0, 0}, kFrameSize, pal::kAsphalt);
    Text& noImage = Label("NoImageMsg", frame.transform(), kCentre, {0, 0}, {230, 300},
                          "NO PICTURE\nYET", 34, pal::kAsphalt);
    noImage.shadowColor = kClear;
    Text& noClip = Label("NoClipMsg", clip.transform(), kCentre, {0, 0}, {230, 300},
                         "NO CLIP\nThis game\nrecords no\nGIF clips.", 32, pal::kHint);

    Label("Heading", panel, kCentre, {kColumnX, 192}, {700, 70}, "SHARE YOUR CRASH", 56,
          pal::kGold);
    Button& png = TextButton("PngButton", panel, kCentre, {kColumnX - 115, 115}, {210, 76}, "PNG",
                             kWhite, 46);
    Button& gif = TextButton("GifButton", panel, kCentre, {kColumnX + 115, 115}, {210, 76}, "GIF",
                             kWhite, 46);
    Button& share = TextButton("ShareButton", panel, kCentre, {kColumnX, 5}, {440, 88}, "SHARE",
                               pal::kPlay, 56);
    Text& status = Label("Status", panel, kCentre, {kColumnX, -88}, {660, 96}, "", 24, pal::kHint);
    Button& close =
        TextButton("Close", panel, kCentre, {kColumnX, -188}, {300, 70}, "CLOSE", pal::kQuiet, 40);
    close.onClick.Add(screens, &UIManager::HideShareUI);

    // Shut before the controller comes, so it wakes with its fields set, at its first showing.
    root.gameObject().SetActive(false);
    auto& controller = root.gameObject().AddComponent<ShareUIController>();
    controller.container = container;
    controller.staticImage = picture;
    controller.noImageMsg = noImage.gameObject();
    controller.clipPlayer = clip.gameObject();
    controller.noClipMsg = noClip.gameObject();
    controller.pngButton = png;
    controller.gifButton = gif;
    controller.statusText = status;
    // The frame keeps its height, so a tall phone picture stays on the card.
    controller.scaleMode = ScaleMode::AutoWidth;
    controller.buttonEnableColor = pal::kAction;
    controller.buttonDisableColor = pal::kQuiet;
    png.onClick.Add([&controller] {
        if (controller.ImageType != ImageFormat::PNG) controller.SwitchFormat();
    });
    gif.onClick.Add([&controller] {
        if (controller.ImageType != ImageFormat::GIF) controller.SwitchFormat();
    });
    share.onClick.Add(controller, &ShareUIController::Share);
    screens.shareUI = root.gameObject();
    screens.shareUIController = controller;
}

}  // namespace content::ui
