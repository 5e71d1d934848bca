#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lf {

struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

// The largest size of the shape of `wanted` that fits in `room`; never larger than `wanted`.
WindowSize FitInside(WindowSize wanted, WindowSize room);

struct WindowSettings {
    int width = 540;  // portrait, like the phone the game was made for
    int height = 960;
    std::string title = "Lanefire";
    bool resizable = true;
    // Borderless over the whole display; leaving it gives the window its size above.
    bool fullscreen = false;
    // The picture the desktop shows for the window: iconSize x iconSize RGBA, rows from the
    // top down. None when empty.
    int iconSize = 0;
    std::vector<std::uint8_t> iconRgba;
};

// The desktop window with its OpenGL 3.3 core context. Sizes are in pixels of the drawable
// area, which differs from the window's size on high-DPI screens.
class Window {
  public:
    // The window gets the settings' size, made smaller (same shape) where the display's usable
    // area is smaller. Null, with the reason in `error`, when no window can be made.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // Window points to drawable pixels (1 except on high-DPI screens).
    float pixelScale() const { return pixelScale_; }
    // The size in the display's points, as Open() takes it.
    WindowSize pointSize() const;
    bool maximized() const;
    bool fullscreen() const;
    // Borderless over the whole display, or back to the window; false when the display
    // refused. The drawable's size changes: RefreshSize follows.
    bool SetFullscreen(bool fullscreen);
    // Reads the drawable size again after the window was resized.
    void RefreshSize();
    void Present();
    bool hasFocus() const;
    std::string driverName() const;

    struct Handles;

  private:
    explicit Window(std::unique_ptr<Handles> handles);
    std::unique_ptr<Handles> handles_;
    int width_ = 0;
    int height_ = 0;
    float pixelScale_ = 1;
};

}  // namespace lf
