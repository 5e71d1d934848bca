/*
 * Chooses window sizes by arithmetic alone, touching no window. The frame comes off the usable
 * area first; an asked size is then shrunk if it must be, while the default shape is fitted and
 * cut to whole steps.
 */
#include <algorithm>
#include <numeric>

#include "platform/core/Screen.h"
#include "platform/window/Window.h"

namespace lf {

WindowSize FitInside(WindowSize wanted, WindowSize room) {
    if (wanted.width <= 0 || wanted.height <= 0 || room.width <= 0 || room.height <= 0) {
        return wanted;
    }
    if (wanted.width <= room.width && wanted.height <= room.height) return wanted;
    const PixelRect fitted = Letterbox(room.width, room.height, wanted.width, wanted.height);
    return {std::max(1, fitted.width), std::max(1, fitted.height)};
}

WindowSize OpeningSize(std::optional<WindowSize> asked, WindowSize shape, WindowSize usable,
                       WindowFrame frame) {
    const WindowSize room{usable.width - frame.left - frame.right,
                          usable.height - frame.top - frame.bottom};
    if (asked) return FitInside(*asked, room);
    if (room.width <= 0 || room.height <= 0 || shape.width <= 0 || shape.height <= 0) {
        return shape;  // no display size known
    }
    // For 540 x 960 in a room of 1920 x 1080, 85 % of the height is 918 and the fitted width about
    // 516. The gcd of 60 gives a unit of 9 x 16, and 57 of them fit both ways: 513 x 912.
    const PixelRect fitted =
        Letterbox(room.width, std::max(1, room.height * kComfortablePercent / 100), shape.width,
                  shape.height);
    const int step = std::gcd(shape.width, shape.height);
    const WindowSize unit{shape.width / step, shape.height / step};
    const int steps = std::min(fitted.width / unit.width, fitted.height / unit.height);
    if (steps >= 1) return {steps * unit.width, steps * unit.height};
    return {std::max(1, fitted.width), std::max(1, fitted.height)};
}

}  // namespace lf
