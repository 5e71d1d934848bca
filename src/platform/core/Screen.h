#pragma once

namespace lf {

// Whole pixels from the bottom left.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

// The largest rectangle of `shapeWidth` x `shapeHeight`'s proportions inside a room of
// `roomWidth` x `roomHeight`, centred: what it leaves on two sides are the bars.
inline PixelRect Letterbox(int roomWidth, int roomHeight, int shapeWidth, int shapeHeight) {
    if (roomWidth <= 0 || roomHeight <= 0 || shapeWidth <= 0 || shapeHeight <= 0) {
        return {0, 0, roomWidth, roomHeight};
    }
    // In whole numbers, so a room of the very shape is filled to the last pixel.
    const long long byWidth = static_cast<long long>(roomWidth) * shapeHeight;
    const long long byHeight = static_cast<long long>(roomHeight) * shapeWidth;
    int width = roomWidth;
    int height = roomHeight;
    if (byWidth > byHeight) {
        width = static_cast<int>(byHeight / shapeHeight);
    } else {
        height = static_cast<int>(byWidth / shapeWidth);
    }
    return {(roomWidth - width) / 2, (roomHeight - height) / 2, width, height};
}

// The picture: its size in pixels, and where it lies on the window's drawable. Headless it is
// a portrait phone screen unless set; the window places it inside its drawable, with bars
// where the shapes differ.
class Screen {
  public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    static int width() { return area_.width; }
    static int height() { return area_.height; }
    static const PixelRect& area() { return area_; }
    // A picture that fills the drawable.
    static void SetSize(int width, int height) { SetArea({0, 0, width, height}); }
    static void SetArea(const PixelRect& area) {
        area_ = area;
        if (area_.width <= 0) area_.width = 1;
        if (area_.height <= 0) area_.height = 1;
    }

  private:
    static inline PixelRect area_{0, 0, kDefaultWidth, kDefaultHeight};
};

}  // namespace lf
