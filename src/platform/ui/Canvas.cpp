/*
 * Flattens the tree of objects below a canvas into a back-to-front list of graphics with screen
 * rectangles, then either turns it into draw data or finds the graphic under a point. Build and
 * Raycast both start with Rebuild, so each works on the current layout and overwrites the list the
 * other left. Build also records how every drawn item looked, so that the next frame's pictures
 * can be blended from it. The span it returns views draws_, which the next Build or OnDisable
 * empties.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/ui/ColumnLayout.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMetrics.h"

namespace lf {

namespace {
Vec2 ScreenSize() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}
}  // namespace

// Averages the two ratios as logarithms, so doubling one side and halving the other cancel out.
// With a 1080x1920 reference, a 2160x1920 screen and a match of 0.5, the logarithms are 1 and 0,
// their blend 0.5, and the scale about 1.41.
float Canvas::scaleFactor() const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    const Vec2 screen = ScreenSize();
    const float byWidth = std::log2(screen.x / referenceResolution.x);
    const float byHeight = std::log2(screen.y / referenceResolution.y);
    return std::exp2(Lerp(byWidth, byHeight, Clamp01(matchWidthOrHeight)));
}

RectPlacement Canvas::Place() const {
    const float scale = scaleFactor();
    return {{{0, 0}, ScreenSize() / scale}, {0, 0}, {scale, scale}};
}

void Canvas::Rebuild() {
    items_.clear();
    Collect(transform(), Place());
}

void Canvas::Collect(const Transform& parent, const RectPlacement& placement) {
    // The column must be arranged before the children are placed, because PlaceIn reads the
    // anchors and positions that Arrange writes.
    if (const auto* layout = parent.gameObject().GetComponent<ColumnLayout>()) {
        layout->Arrange();
    }
    for (const Transform* child : parent.children()) {
        const GameObject& object = child->gameObject();
        // Skips the whole subtree, whereas a disabled graphic further down drops only itself and
        // its children are still walked.
        if (!object.activeInHierarchy()) continue;
        const RectTransform* rect = object.GetComponent<RectTransform>();
        // An object without a layout rectangle is transparent to layout: its children are placed
        // in the nearest placement above it.
        const RectPlacement placed = rect ? rect->PlaceIn(placement) : placement;
        Graphic* graphic = object.GetComponent<Graphic>();
        if (graphic && graphic->isActiveAndEnabled()) {
            items_.push_back(
                {graphic, placed.ToScreen(), graphic->drawColor(), std::abs(placed.scale.y)});
        }
        Collect(*child, placed);
    }
}

Graphic* Canvas::Raycast(Vec2 screenPoint) {
    Rebuild();
    // Walks the list backwards, since the item drawn last lies on top. Graphics that are not
    // raycast targets let the point through to those beneath.
    for (auto item = items_.rbegin(); item != items_.rend(); ++item) {
        if (item->graphic->raycastTarget && item->screenRect.Contains(screenPoint)) {
            return item->graphic;
        }
    }
    return nullptr;
}

namespace {

// False for a graphic that draws nothing of its own.
bool DrawOf(const CanvasItem& item, InterfaceItem& draw) {
    // Build passes the same object for every item, so without this reset an image's fill or a
    // text's size would carry over to the next one.
    draw = InterfaceItem{};
    draw.screenRect = item.screenRect;
    draw.color = item.color;
    if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
        draw.kind = InterfaceItem::Kind::Image;
        draw.image = {.sprite = image->sprite.get(),
                      .fill = image->type == ImageType::Filled ? image->fillAmount() : 1.0f,
                      .fillMethod = image->fillMethod};
    } else if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
        draw.kind = InterfaceItem::Kind::Text;
        // The fitting is done in canvas units and its result taken back to pixels: a rectangle 300
        // pixels wide at 2 pixels per unit offers 150 units, and a size of 40 units is drawn at 80
        // pixels. A vertical scale of 0 gives size 0 instead of a division by zero.
        const float perUnit = item.pixelsPerUnit;
        draw.text = {.text = text->text,
                     .pixels = perUnit > 0 ? TextMetrics::DrawnFontSize(
                                                 *text, item.screenRect.size.x / perUnit) *
                                                 perUnit
                                           : 0,
                     .alignment = text->alignment,
                     .bold = text->bold,
                     .shadowColor = text->shadowColor,
                     .shadowOffset = text->shadowDistance * perUnit};
    } else {
        return false;
    }
    return true;
}

Color Blend(Color from, Color to, float t) {
    return from + (to - from) * t;
}

Rect Blend(const Rect& from, const Rect& to, float t) {
    return {glm::mix(from.min, to.min, t), glm::mix(from.size, to.size, t)};
}

}  // namespace

std::span<const InterfaceItem> Canvas::Build(float fraction) {
    Rebuild();
    // Has to run before the loop, which refills latestLooks_ and searches earlierLooks_.
    KeepLatestLooks();
    const bool blending = fraction < 1 && !earlierLooks_.empty();
    nextEarlier_ = 0;
    draws_.clear();
    InterfaceItem draw;
    for (const CanvasItem& item : items_) {
        if (!DrawOf(item, draw)) continue;
        const ObjectId graphic = item.graphic->id();
        // Stored before blending, so the next frame starts from the real layout and not from an
        // in-between picture.
        latestLooks_.push_back({graphic, draw.screenRect, draw.color, draw.image.fill,
                                draw.text.pixels, draw.text.shadowOffset});
        const DrawnLook* earlier = blending && !item.graphic->transform().placedThisFrame()
                                       ? EarlierLook(graphic)
                                       : nullptr;
        if (earlier) BlendFrom(*earlier, fraction, draw);
        draws_.push_back(draw);
    }
    return draws_;
}

// The latest looks were drawn in the frame before this one: they become the earlier ones. A
// frame that was not drawn leaves nothing to blend from, nor does a screen of another size
// (the whole layout jumps to its new place).
void Canvas::KeepLatestLooks() {
    const std::uint64_t frame = Time::frameCount();
    const bool sameScreen = ScreenSize() == looksScreen_;
    // If the last build was in frame 7, a build in frame 8 swaps, a second one in frame 8 keeps
    // the earlier looks and only refills the latest, and one in frame 10 finds a gap and clears
    // them.
    if (latestLooksFrame_ + 1 == frame) {
        std::swap(earlierLooks_, latestLooks_);
    } else if (latestLooksFrame_ != frame) {
        earlierLooks_.clear();
    }
    // Comes after the swap so that it also drops looks which have just become the earlier ones.
    if (!sameScreen) earlierLooks_.clear();
    latestLooksFrame_ = frame;
    looksScreen_ = ScreenSize();
    latestLooks_.clear();
}

// A fraction of 0 gives the earlier look and 1 the new one; a left edge going from 100 to 120 is
// drawn at 105 for 0.25. Whatever is not blended here, such as the sprite or the text itself, is
// already the new frame's.
void Canvas::BlendFrom(const DrawnLook& earlier, float fraction, InterfaceItem& draw) {
    draw.screenRect = Blend(earlier.screenRect, draw.screenRect, fraction);
    draw.color = Blend(earlier.color, draw.color, fraction);
    draw.image.fill = Lerp(earlier.fill, draw.image.fill, fraction);
    draw.text.pixels = Lerp(earlier.textPixels, draw.text.pixels, fraction);
    draw.text.shadowOffset = glm::mix(earlier.shadowOffset, draw.text.shadowOffset, fraction);
}

const Canvas::DrawnLook* Canvas::EarlierLook(ObjectId graphic) {
    // Items keep their order from frame to frame, so the search mostly ends at its first step.
    const std::size_t count = earlierLooks_.size();
    // The search wraps round, so a reordered item is still found. An item that is new this frame
    // costs a full pass but leaves nextEarlier_ alone, and the items after it match at once again.
    for (std::size_t step = 0; step < count; ++step) {
        const std::size_t at = (nextEarlier_ + step) % count;
        if (earlierLooks_[at].graphic == graphic) {
            nextEarlier_ = at + 1;
            return &earlierLooks_[at];
        }
    }
    return nullptr;
}

// Enabling appends, so active_ holds the order of enabling, which PointerRouter uses to settle
// ties between equal sorting orders.
void Canvas::OnEnable() {
    active_.push_back(this);
    Show();
}

void Canvas::OnDisable() {
    std::erase(active_, this);
    Hide();
    items_.clear();
    draws_.clear();
    // With the looks gone, a canvas enabled again does not blend from where its items stood
    // before.
    latestLooks_.clear();
    earlierLooks_.clear();
}

}  // namespace lf
