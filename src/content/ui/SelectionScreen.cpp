#include "characters/CharacterScroller.h"
#include "content/Palette.h"
#include "content/ui/Screens.h"
#include "content/ui/Widgets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UIManager.h"

using namespace lf;
namespace pal = content::palette;

namespace content::ui {

namespace {

// The showcase stands well away from the road; only its own camera sees its layer.
constexpr Vec3 kShowcasePosition{0, 300, 0};
// The camera looks at the row from the side the current car steps out to, a little from above.
constexpr float kCameraDistance = 30;
constexpr float kCameraPitch = 15;
// Half the height of the view, in world units: the current car and a glimpse of each neighbour.
constexpr float kViewHalfHeight = 10.5f;
// The row shows a little above the middle of the screen, in canvas units.
constexpr float kShowcaseRaise = 180;
constexpr float kCanvasHeight = 1920;
// The arrows sit low beside the row, so they hide none of the neighbours.
constexpr float kArrowsRaise = -70;
constexpr Color kLockedShade{0.03f, 0.04f, 0.07f, 1};

void SetUpCarousel(CharacterScroller& carousel) {
    carousel.scrollerStyle = ScrollerStyle::Line;
    carousel.minScale = 1;
    carousel.maxScale = 1.5f;
    // The larger models are built four times over, like the vehicle's quarter scale.
    carousel.minScaleAlt = 0.25f;
    carousel.maxScaleAlt = 0.375f;
    // Close enough that each neighbour shows beside the current car, a locked one too.
    carousel.characterSpace = 5;
    // The camera is on the -z side: forward is towards it.
    carousel.moveForwardAmount = -2;
    carousel.rotateSpeed = 40;
    carousel.snapTime = 0.3f;
    carousel.characterScrollerRadius = 12;
    carousel.originalRotation = {0, 150, 0};
    // A dark shape: what the car will be, before a run has reached it.
    carousel.lockedMaterial = Material::Create("LockedCharacter", kLockedShade);
    carousel.lockedMaterial->lit = false;
}

Camera& CreateCarouselCamera(Transform& carousel) {
    GameObject& eye = GameObject::Create("CharacterScrollerCamera", carousel);
    const Quat look = EulerRotation({kCameraPitch, 0, 0});
    const float raise = kShowcaseRaise / kCanvasHeight * 2 * kViewHalfHeight;
    eye.transform().SetLocalRotation(look);
    eye.transform().SetLocalPosition(look * Vec3(0, -raise, -kCameraDistance));
    Camera& camera = eye.AddComponent<Camera>();
    camera.SetOrthographicSize(kViewHalfHeight);
    camera.SetFieldOfView(40);
    camera.SetNearClipPlane(1);
    camera.SetFarClipPlane(80);
    // Drawn over the road's camera; its clear colour is the backdrop of the screen.
    camera.SetDepth(1);
    camera.SetCullingMask(1u << LayerMask::Define(CharacterScroller::SHOWCASE_LAYER));
    camera.clearFlags = CameraClear::SolidColor;
    camera.backgroundColor = pal::kPanel;
    return camera;
}

Button& KeyedButton(const char* name, Transform& parent, const Place& place, const char* label,
                    Color face, float fontSize, const char* keys) {
    Button& button = TextButton(name, parent, place, label, face, fontSize);
    const Vec2 size = place.size;
    Label("Keys", button.transform(), {kCentre, {0, -size.y * 0.5f - 45}, {size.x + 80, 50}}, keys,
          34, pal::kHint);
    return button;
}

// The balance on the left as in the header of the other screens, with room for the largest;
// the heading on the right.
void BuildWallet(Transform& canvas, CharacterScroller& carousel) {
    Image& bar = TopBar("Wallet", canvas);
    Text& heading = Label("Heading", bar.transform(), Inset(kRight, {40, 0}, {380, 130}), "GARAGE",
                          80, pal::kGold);
    heading.alignment = TextAlign::MiddleRight;
    Text& coins = Balance(bar.transform());
    carousel.totalCoins = coins;
}

// The car's name over the row, and under it what makes the next car available while it is not.
void BuildTitles(Transform& canvas, CharacterScroller& carousel) {
    const auto [name, next] = Column({kCentre, {0, 607}, {1000, 190}}, {120, 70}, 0);
    carousel.characterNameText = Label("CharacterName", canvas, Centred(name, {900, 120}), "", 88);
    Text& hint = Label("NextCharacterHint", canvas, next, "", 46, pal::kHint);
    hint.shrinkToFit = true;
    carousel.nextCharacterHint = hint;
}

void BuildNavigation(Transform& canvas, CharacterScroller& carousel) {
    const Vec2 fromEdge{25, kArrowsRaise};
    carousel.previousButton =
        KeyedButton("PreviousCharacter", canvas, Inset(kLeft, fromEdge, {150, 150}), "<",
                    pal::kAction, 100, "LEFT");
    carousel.nextButton = KeyedButton("NextCharacter", canvas, Inset(kRight, fromEdge, {150, 150}),
                                      ">", pal::kAction, 100, "RIGHT");
}

// Under the row: the price with its coin and the cards gathered with theirs, for a car to buy;
// in their place, for an owned one, that it is owned or the one you drive.
void BuildDetails(Transform& canvas, CharacterScroller& carousel) {
    const Vec2 at{0, -230};
    Transform& details = Group("Details", canvas, {kCentre, at, {760, 130}}).transform();
    carousel.priceImg = CoinIcon(details, kLeft, {70, 0}, 64).GetComponent<Image>();
    Text& price = Label("Price", details, {kLeft, {250, 0}, {260, 110}}, "0", 64);
    price.alignment = TextAlign::MiddleLeft;
    price.shrinkToFit = true;
    carousel.priceText = price;
    Text& cards = Label("Cards", details, {kRight, {-100, 0}, {200, 110}}, "", 64);
    cards.alignment = TextAlign::MiddleLeft;
    cards.shrinkToFit = true;
    CardIcon("Card", cards.transform(), kLeft, {-50, 0}, 90);
    carousel.characterProgressText = cards;
    carousel.ownedText = Label("Owned", canvas, {kCentre, at, {900, 110}}, "", 60, pal::kGold);
}

// Choose, buy and locked share one place; the panel shows one of them.
void BuildActions(Transform& canvas, CharacterScroller& carousel) {
    const Place place{kCentre, {0, -380}, {560, 170}};
    Button& choose = KeyedButton("ChooseButton", canvas, place, "CHOOSE", pal::kPlay, 80, "ENTER");
    choose.onClick.Add(carousel, &CharacterScroller::SelectCharacter);
    Button& buy = KeyedButton("BuyButton", canvas, place, "BUY", pal::kAction, 80, "ENTER");
    buy.onClick.Add(carousel, &CharacterScroller::UnlockCharacter);
    Button& locked = TextButton("LockedButton", canvas, place, "LOCKED", pal::kQuiet, 80);
    locked.onClick.Add(carousel, &CharacterScroller::ShowUnlockRequirementsMessage);
    carousel.selectButon = choose;
    carousel.unlockButton = buy;
    carousel.lockButton = locked;
    Text& message =
        Label("Message", canvas, {kCentre, {0, -545}, {1000, 90}}, "", 56, pal::kWarningYellow);
    message.transform().SetLocalScale(Vec3(0));
    carousel.messageText = message;
}

}  // namespace

CharacterScroller& BuildSelectionScreen(Transform& canvas, UIManager& screens) {
    GameObject& object = GameObject::Create("CharacterScroller", canvas);
    object.transform().SetPosition(kShowcasePosition);
    CharacterScroller& carousel = object.AddComponent<CharacterScroller>();
    SetUpCarousel(carousel);
    carousel.characterScrollerCamera = CreateCarouselCamera(object.transform()).gameObject();
    BuildWallet(canvas, carousel);
    BuildTitles(canvas, carousel);
    BuildNavigation(canvas, carousel);
    BuildDetails(canvas, carousel);
    BuildActions(canvas, carousel);
    // Clear of a banner at the bottom of the screen.
    Button& back = KeyedButton("Back", canvas, Inset(kBottom, {0, 215}, {420, 120}), "BACK",
                               pal::kQuiet, 56, "ESCAPE");
    back.onClick.Add(screens, &UIManager::CloseCharacterSelectionScene);
    screens.characterSelectionUI = canvas.gameObject();
    // The carousel is built the first time the screen is shown.
    canvas.gameObject().SetActive(false);
    return carousel;
}

}  // namespace content::ui
