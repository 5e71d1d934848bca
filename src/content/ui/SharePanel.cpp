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

constexpr Vec2 kFrameSize{480, 880};
constexpr float kColumnX = 270;

}  // namespace

// A card over the top of the game-over screen: the death picture in a frame that takes its
// shape, the format switch, share and close. Restart and the menu stay in reach below it.
void BuildSharePanel(Transform& canvas, UIManager& screens) {
    RectTransform& root = Group("SharePanel", canvas, kTop, {0, -620}, {1060, 1050});
    // Smaller than its layout, so the revive button below it stays in sight.
    root.transform().SetLocalScale({0.85f, 0.85f, 1});
    Image& card = root.gameObject().AddComponent<Image>();
    card.color = pal::kPanel;
    Transform& panel = root.transform();

    Image& frame = Panel("Container", panel, kLeft, {265, 0}, kFrameSize, kWhite);
    RectTransform& container = *frame.GetComponent<RectTransform>();
    Image& picture = Panel("StaticImage", frame.transform(), kCentre, {0, 0}, kFrameSize, kWhite);
    Image& clip =
        Panel("ClipPlayer", frame.transform(), kCentre, {0, 0}, kFrameSize, pal::kAsphalt);
    Text& noImage = Label("NoImageMsg", frame.transform(), kCentre, {0, 0}, {460, 300},
                          "NO PICTURE YET\nCrash with the\nfeatures on.", 44, pal::kAsphalt);
    noImage.shadowColor = kClear;
    Text& noClip = Label("NoClipMsg", clip.transform(), kCentre, {0, 0}, {460, 300},
                         "NO CLIP\nThis game records\nno GIF clips.", 44, pal::kHint);

    Label("Heading", panel, kCentre, {kColumnX, 400}, {480, 160}, "SHARE\nYOUR CRASH", 64,
          pal::kGold);
    Button& png = TextButton("PngButton", panel, kCentre, {kColumnX - 115, 210}, {210, 110}, "PNG",
                             kWhite, 50);
    Button& gif = TextButton("GifButton", panel, kCentre, {kColumnX + 115, 210}, {210, 110}, "GIF",
                             kWhite, 50);
    Button& share = TextButton("ShareButton", panel, kCentre, {kColumnX, 40}, {440, 130}, "SHARE",
                               pal::kPlay, 60);
    Text& status =
        Label("Status", panel, kCentre, {kColumnX, -170}, {500, 220}, "", 28, pal::kHint);
    Button& close =
        TextButton("Close", panel, kCentre, {kColumnX, -400}, {440, 120}, "CLOSE", pal::kQuiet, 54);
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
