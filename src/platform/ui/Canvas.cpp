#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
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
    if (const auto* layout = parent.gameObject().GetComponent<ColumnLayout>()) {
        layout->Arrange();
    }
    for (const Transform* child : parent.children()) {
        const GameObject& object = child->gameObject();
        if (!object.activeInHierarchy()) continue;
        const RectTransform* rect = object.GetComponent<RectTransform>();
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

}  // namespace

std::span<const InterfaceItem> Canvas::Build() {
    Rebuild();
    draws_.clear();
    InterfaceItem draw;
    for (const CanvasItem& item : items_) {
        if (DrawOf(item, draw)) draws_.push_back(draw);
    }
    return draws_;
}

void Canvas::OnEnable() {
    active_.push_back(this);
    Show();
}

void Canvas::OnDisable() {
    std::erase(active_, this);
    Hide();
    items_.clear();
    draws_.clear();
}

}  // namespace lf
