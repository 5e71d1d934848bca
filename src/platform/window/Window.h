#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/GameName.h"

namespace lf {

struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

// What the window manager draws around a window: its title bar and borders, in points.
struct WindowFrame {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

// The largest size of the shape of `wanted` that fits in `room`; never larger than `wanted`.
WindowSize FitInside(WindowSize wanted, WindowSize room);

// A new window's share of the display's height when no size is asked for: room to spare for
// the desktop's panels and for moving the window about.
inline constexpr int kComfortablePercent = 85;

// The size a window opens at on a display whose usable area is `usable`, its frame drawn
// around it: the asked size where it fits, else the largest of its shape that does. With none
// asked for, the largest of `shape` within kComfortablePercent of the height, in whole steps
// of the shape (9 x 16 for 540 x 960) so that a picture of that shape fills it.
WindowSize OpeningSize(std::optional<WindowSize> asked, WindowSize shape, WindowSize usable,
                       WindowFrame frame);

struct WindowSettings {
    // None: the comfortable size of `shape` on the display.
    std::optional<WindowSize> size;
    WindowSize shape{540, 960};  // portrait, like the phone the game was made for
    std::string title = GameName();
    bool resizable = true;
    // Borderless over the whole display; leaving it gives the window its size above.
    bool fullscreen = false;
    // The picture the desktop shows for the window: iconSize x iconSize RGBA, rows from the
    // top down. None when empty.
    int iconSize = 0;
    std::vector<std::uint8_t> iconRgba{};
};

// The desktop window with its OpenGL 3.3 core context. Sizes are in pixels of the drawable
// area, which differs from the window's size on high-DPI screens.
class Window {
  public:
    // The window opens at the OpeningSize of its settings, centred on the display's usable
    // area with its frame. Null, with the reason in `error`, when no window can be made.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
    // Whether a window could be opened at all: a desktop with a display (or SDL's offscreen
    // driver), or the browser's page.
    static bool DisplayAvailable();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // Window points to drawable pixels (1 except on high-DPI screens).
    float pixelScale() const { return pixelScale_; }
    // The size in the display's points, as Open() takes it.
    WindowSize pointSize() const { return points_; }
    bool maximized() const;
    // Minimised, or otherwise off the screen: nothing drawn would be seen.
    bool hidden() const;
    // Sleeps until the desktop has an event for the app; the event stays for the next read.
    void WaitForEvent() const;
    bool fullscreen() const;
    // Borderless over the whole display, or back to the window; false when the display
    // refused. The drawable's size changes: RefreshSize follows.
    bool SetFullscreen(bool fullscreen);
    // Reads the drawable size again after the window was resized, or asked to be: the size
    // the drawable really has, which SDL's figure is not after a full screen that no window
    // manager carried out.
    void RefreshSize();
    void Present();
    // Presenting waits for the display's next picture (adaptive where the driver offers it);
    // false when the driver refuses. Off, a picture is shown at once.
    bool SetVsync(bool on);
    // The display mode's pictures a second, 0 when unknown.
    int refreshRate() const;
    bool hasFocus() const;
    std::string driverName() const;

    struct Handles;

  private:
    explicit Window(std::unique_ptr<Handles> handles);
    std::unique_ptr<Handles> handles_;
    int width_ = 0;
    int height_ = 0;
    WindowSize points_;
    float pixelScale_ = 1;
};

}  // namespace lf
