/*
 * Makes the building blocks of the interface, each a small tree of objects under a given parent.
 * Group creates and places a single object; Panel and Label add an image or a text to one, and the
 * larger pieces are put together from those. Children are made from back to front, because later
 * ones are drawn over earlier ones. The functions keep no state and return a reference for the
 * caller to adjust or listen to.
 */
#include "content/ui/Widgets.h"

#include <cassert>

#include "content/Palette.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "services/Utilities.h"

using namespace lf;
namespace pal = content::palette;

namespace content::ui {

namespace {

constexpr float kButtonEdge = 10;
constexpr float kShadowDistance = 4;

Color Darker(Color colour) {
    return {colour.x * 0.6f, colour.y * 0.6f, colour.z * 0.6f, colour.w};
}

}  // namespace

RectTransform& Group(const std::string& name, Transform& parent, const Place& place) {
    auto& rect = GameObject::Create(name, parent).AddComponent<RectTransform>();
    // With both anchors on one point, sizeDelta is the size itself; with the anchors apart it
    // would be added to the distance between them.
    rect.anchorMin = rect.anchorMax = place.anchor;
    rect.anchoredPosition = place.position;
    rect.sizeDelta = place.size;
    return rect;
}

RectTransform& FullGroup(const std::string& name, Transform& parent) {
    auto& rect = GameObject::Create(name, parent).AddComponent<RectTransform>();
    rect.Stretch();
    return rect;
}

Image& Panel(const std::string& name, Transform& parent, const Place& place, Color colour,
             bool blocksPointer) {
    Image& image = Group(name, parent, place).gameObject().AddComponent<Image>();
    image.color = colour;
    image.raycastTarget = blocksPointer;
    return image;
}

Image& Dimmer(Transform& parent) {
    // Unlike Panel, this leaves raycastTarget at its default, and taking the taps depends on that.
    Image& image = FullGroup("Dimmer", parent).gameObject().AddComponent<Image>();
    image.color = pal::kDim;
    return image;
}

Text& Label(const std::string& name, Transform& parent, const Place& place,
            const std::string& content, float fontSize, Color colour) {
    Text& text = Group(name, parent, place).gameObject().AddComponent<Text>(content);
    text.fontSize = fontSize;
    text.bold = true;
    text.color = colour;
    text.raycastTarget = false;
    text.shadowColor = pal::kTextShadow;
    text.shadowDistance = Vec2(kShadowDistance, -kShadowDistance);
    return text;
}

Button& TextButton(const std::string& name, Transform& parent, const Place& place,
                   const std::string& label, Color face, float fontSize) {
    RectTransform& rect = Group(name, parent, place);
    // The edge has the face's size but sits 10 lower, so just a darker strip shows below. The face
    // alone takes the pointer; the edge and the label let it through.
    Panel("Edge", rect.transform(), {kCentre, {0, -kButtonEdge}, place.size}, Darker(face));
    Image& top = Panel("Face", rect.transform(), Centred(place.size), face, true);
    // LabelOf searches for this name, so the two must change together.
    Label("Label", rect.transform(), Centred(place.size), label, fontSize);
    Button& button = rect.gameObject().AddComponent<Button>();
    button.SetTargetGraphic(&top);
    button.onClick.Add([] { Tarvo::Utilities::ButtonClickSound(); });
    return button;
}

Text& LabelOf(const Button& button) {
    Transform* label = button.transform().Find("Label");
    Text* text = label ? label->gameObject().GetComponent<Text>() : nullptr;
    // The assert is gone in builds with NDEBUG, so callers must pass only buttons that have such a
    // child.
    assert(text && "a button made by TextButton");
    return *text;
}

Slider& Bar(const std::string& name, Transform& parent, const Place& place, Color fill) {
    Image& track = Panel(name, parent, place, pal::kTrack);
    Slider& slider = track.gameObject().AddComponent<Slider>();
    RectTransform& fillRect = FullGroup("Fill", track.transform());
    Image& fillImage = fillRect.gameObject().AddComponent<Image>();
    fillImage.color = fill;
    fillImage.raycastTarget = false;
    // Neither the track nor the fill takes pointers, so touches pass through the bar.
    slider.SetFillRect(&fillRect);
    return slider;
}

GameObject& CoinIcon(Transform& parent, Vec2 anchor, Vec2 position, float size) {
    Image& rim = Panel("CoinIcon", parent, {anchor, position, Vec2(size)}, Darker(pal::kGold));
    // At size 100 the face is 72 across, which leaves a rim of 14 all round.
    Panel("Face", rim.transform(), Centred(Vec2(size * 0.72f)), pal::kGold);
    return rim.gameObject();
}

Text& Heading(Transform& card, const std::string& text, float fontSize) {
    return Label("Heading", card, Inset(kTop, {0, 35}, {900, 110}), text, fontSize, pal::kGold);
}

Button& CloseButton(Transform& card) {
    return TextButton("Close", card, Inset(kBottom, {0, 55}, {400, 130}), "CLOSE", pal::kQuiet, 56);
}

Image& TopBar(const std::string& name, Transform& canvas) {
    return Panel(name, canvas, Inset(kTop, {0, 0}, {1080, 150}), pal::kBacking);
}

Text& Balance(Transform& bar) {
    // The icon's 72, the gap of 20 and the figure's 424 fill the 516 exactly.
    const auto [icon, figure] = Row(Inset(kLeft, {44, 0}, {516, 110}), {72, 424}, 20);
    CoinIcon(bar, icon.anchor, icon.position, 72);
    Text& coins = Label("Coins", bar, figure, "0", 70);
    coins.alignment = TextAlign::MiddleLeft;
    coins.shrinkToFit = true;
    return coins;
}

GameObject& CardIcon(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position,
                     float height) {
    // At height 100 the card is 70 by 100 and its face 58 by 88, so the border is 6 wide on every
    // side and the mark has font size 60.
    const Vec2 size{height * 0.7f, height};
    Image& border = Panel(name, parent, {anchor, position, size}, kWhite);
    Panel("Face", border.transform(), Centred(size - Vec2(height * 0.12f)), pal::kCard);
    Label("Mark", border.transform(), Centred(size), "?", height * 0.6f);
    return border.gameObject();
}

}  // namespace content::ui
