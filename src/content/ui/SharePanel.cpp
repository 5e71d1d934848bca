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

constexpr Vec2 kFrameSize{74, 130};

}  // namespace

// A strip between the game-over screen's figures and its restart button: the death picture in a
// frame that takes its shape, the format switch, share, what sharing did, and close. It covers
// nothing that the screen reports.
void BuildSharePanel(Transform& canvas, UIManager& screens) {
    RectTransform& root = Group("SharePanel", canvas, {kCentre, {0, -100}, {1040, 150}});
    Image& card = root.gameObject().AddComponent<Image>();
    card.color = pal::kPanel;
    Transform& panel = root.transform();

    // From the left: the picture, the format switch under its heading, share; on the right, close
    // over what sharing did.
    const auto [picturePlace, switchPlace, sharePlace] =
        Row(Inset(kLeft, {18, 0}, {632, 150}), {kFrameSize.x, 320, 210}, 14);
    const auto [headingPlace, formatsPlace] = Column(switchPlace, {50, 60}, 11);
    const auto [pngPlace, gifPlace] = Row(formatsPlace, {150, 150}, 20);
    Image& frame = Panel("Container", panel, Centred(picturePlace, kFrameSize), kWhite);
    RectTransform& container = *frame.GetComponent<RectTransform>();
    Image& picture = Panel("StaticImage", frame.transform(), Centred(kFrameSize), kWhite);
    Image& clip = Panel("ClipPlayer", frame.transform(), Centred(kFrameSize), pal::kAsphalt);
    Text& noImage = Label("NoImageMsg", frame.transform(), Centred(kFrameSize), "NO\nPICTURE\nYET",
                          15, pal::kAsphalt);
    noImage.shadowColor = kClear;
    Text& noClip = Label("NoClipMsg", clip.transform(), Centred(kFrameSize),
                         "NO CLIP:\nno GIF\nclips\nhere", 15, pal::kHint);

    Label("Heading", panel, headingPlace, "SHARE YOUR CRASH", 30, pal::kGold);
    Button& png = TextButton("PngButton", panel, pngPlace, "PNG", kWhite, 36);
    Button& gif = TextButton("GifButton", panel, gifPlace, "GIF", kWhite, 36);
    Button& share =
        TextButton("ShareButton", panel, Centred(sharePlace, {210, 96}), "SHARE", pal::kPlay, 46);
    Button& close = TextButton("CloseShare", panel, Inset(kRight, {10, 38}, {130, 50}), "CLOSE",
                               pal::kQuiet, 26);
    close.onClick.Add(screens, &UIManager::HideShareUI);
    Text& status = Label("Status", panel, Inset(kRight, {10, -30}, {370, 80}), "", 20, pal::kHint);
    status.shrinkToFit = true;  // a player's pictures folder can have any length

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
