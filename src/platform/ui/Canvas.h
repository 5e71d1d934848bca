#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Rect.h"
#include "platform/render/InterfaceDraw.h"
#include "platform/ui/RectTransform.h"

namespace lf {

class Graphic;

// One graphic as the canvas draws it this frame.
struct CanvasItem {
    Graphic* graphic;
    Rect screenRect;
    Color color;
    float pixelsPerUnit;  // screen pixels per canvas unit, with every scale above the graphic
};

// The root of an interface, drawn over the cameras' pictures. Its rectangle is the whole
// screen (Screen's size), measured in units of the reference resolution: the screen's pixels
// are scaled to it, matching width, height or a blend of the two (as a logarithmic mean).
class Canvas final : public Component, public InterfaceLayer {
  public:
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;  // 0 keeps the width, 1 the height
    int sortingOrder = 0;             // higher canvases are drawn over lower ones

    // Enabled canvases on active objects, in the order they came.
    static const std::vector<Canvas*>& ActiveCanvases() { return active_; }

    float scaleFactor() const;
    RectPlacement Place() const;

    // Lays out every visible graphic, back to front: a depth-first walk in child order, so a
    // later sibling is drawn over an earlier one. The list is reused from frame to frame.
    void Rebuild();
    const std::vector<CanvasItem>& items() const { return items_; }
    // The topmost raycast target under a screen point, laid out afresh.
    Graphic* Raycast(Vec2 screenPoint);

    // What the renderer draws: the items laid out afresh, as plain draw data. Between two game
    // frames, an item that was drawn in the earlier one too is blended from how it looked
    // there (its rectangle, colour, fill and text size), unless it was placed since.
    int drawOrder() const override { return sortingOrder; }
    std::span<const InterfaceItem> Build(float fraction) override;

    void OnEnable() override;
    void OnDisable() override;

  private:
    // How one item was drawn, kept for the pictures drawn before the next game frame.
    struct DrawnLook {
        ObjectId graphic;
        Rect screenRect;
        Color color;
        float fill;
        float textPixels;
        Vec2 shadowOffset;
    };

    void Collect(const Transform& parent, const RectPlacement& placement);
    void KeepLatestLooks();
    const DrawnLook* EarlierLook(ObjectId graphic);
    static void BlendFrom(const DrawnLook& earlier, float fraction, InterfaceItem& draw);

    std::vector<CanvasItem> items_;
    std::vector<InterfaceItem> draws_;
    // The looks of the latest frame drawn and of the frame before it, if that was drawn too.
    std::vector<DrawnLook> latestLooks_;
    std::vector<DrawnLook> earlierLooks_;
    std::uint64_t latestLooksFrame_ = 0;
    Vec2 looksScreen_{0, 0};       // the screen's size when they were drawn
    std::size_t nextEarlier_ = 0;  // where the search for the next item's look begins

    static inline std::vector<Canvas*> active_;
};

}  // namespace lf
