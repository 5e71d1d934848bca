#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/render/InterfaceDraw.h"
#include "platform/ui/Graphic.h"

namespace lf {

// A line or a block of text in its layout rectangle.
class Text final : public Graphic {
  public:
    Text() { color = kBlack; }
    explicit Text(std::string content) : Text() { text = std::move(content); }

    std::string text;
    float fontSize = 14;  // canvas units
    TextAlign alignment = TextAlign::MiddleCenter;
    bool bold = false;
    // Drawn smaller when its widest line would not fit the rectangle's width: for numbers
    // that may grow past their place.
    bool shrinkToFit = false;
    // A copy drawn first, offset by `shadowDistance` canvas units (x right, y up), so the text
    // reads on any background; fully transparent draws none.
    Color shadowColor{0, 0, 0, 0};
    Vec2 shadowDistance{4, -4};
};

}  // namespace lf
