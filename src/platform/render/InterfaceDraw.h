#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/core/Rect.h"
#include "platform/render/Texture.h"

namespace lf {

enum class FillStyle { Horizontal, Vertical, Radial90, Radial180, Radial360 };

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A sprite (or plain colour without one) over the item's rectangle, whole or filled part of
// the way.
struct InterfaceImage {
    const Sprite* sprite = nullptr;
    float fill = 1;  // 0..1; 1 draws it whole
    FillStyle fillMethod = FillStyle::Radial360;
};

// Lines of text aligned in the item's rectangle, at a size already fitted to it.
struct InterfaceText {
    std::string_view text;
    float pixels = 0;  // the font size on the screen
    TextAlign alignment = TextAlign::MiddleCenter;
    bool bold = false;
    // Drawn first, offset by `shadowOffset` pixels (x right, y up); transparent draws none.
    Color shadowColor{0, 0, 0, 0};
    Vec2 shadowOffset{0, 0};
};

// One thing of the interface as the renderer draws it, in screen pixels.
struct InterfaceItem {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    Rect screenRect;
    Color color = kWhite;
    InterfaceImage image;
    InterfaceText text;
};

// A layer of the interface, drawn over the cameras' pictures in draw order (lower first).
// The renderer asks every shown layer for its items each drawn frame.
class InterfaceLayer {
  public:
    // Shown layers, in the order they were shown.
    static const std::vector<InterfaceLayer*>& Shown() { return shown_; }

    virtual int drawOrder() const = 0;
    // Lays the layer out as it stands now and gives its items, back to front, as a picture
    // `fraction` of the way from the game frame before the latest to the latest shows them.
    // The items stay valid until the next call.
    virtual std::span<const InterfaceItem> Build(float fraction) = 0;

  protected:
    InterfaceLayer() = default;
    ~InterfaceLayer() { Hide(); }
    InterfaceLayer(const InterfaceLayer&) = delete;
    InterfaceLayer& operator=(const InterfaceLayer&) = delete;

    void Show();
    void Hide();

  private:
    static inline std::vector<InterfaceLayer*> shown_;
};

}  // namespace lf
