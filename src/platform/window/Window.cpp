#include "platform/window/Window.h"

#include <SDL.h>
#include <epoxy/glx.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/core/Screen.h"

namespace lf {

namespace {

// The window manager tells the frame only once the window is on the screen, within a
// millisecond or two; without a window manager there is none, and the wait ends here.
constexpr Uint64 kFrameWaitMilliseconds = 50;

WindowFrame FrameOf(SDL_Window* window) {
    WindowFrame frame;
    const Uint64 start = SDL_GetTicks64();
    for (;;) {
        SDL_PumpEvents();  // the events stay queued for the game
        if (SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom,
                                     &frame.right) != 0) {
            return {};  // this desktop cannot tell
        }
        if (frame.top || frame.left || frame.bottom || frame.right) return frame;
        if (SDL_GetTicks64() - start >= kFrameWaitMilliseconds) return frame;
        SDL_Delay(1);
    }
}

// A window taller than the usable area has its bottom under the desktop's panel or off the
// screen, so the size is chosen again once the frame is known, and the framed window centred.
void FitOnTheDisplay(SDL_Window* window, const WindowSettings& settings, const SDL_Rect& usable) {
    const WindowFrame frame = FrameOf(window);
    const WindowSize size = OpeningSize(settings.size, settings.shape, {usable.w, usable.h}, frame);
    SDL_SetWindowSize(window, size.width, size.height);
    const int across = usable.w - frame.left - frame.right - size.width;
    const int down = usable.h - frame.top - frame.bottom - size.height;
    SDL_SetWindowPosition(window, usable.x + frame.left + std::max(0, across / 2),
                          usable.y + frame.top + std::max(0, down / 2));
}

// The drawable's own size on X11, where SDL counts in pixels. Without a window manager a
// window asked for full screen keeps its size while SDL takes the display's.
std::optional<WindowSize> X11DrawableSize() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string_view(driver) != "x11") return std::nullopt;
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (!display || !drawable) return std::nullopt;  // a context that is not GLX's
    unsigned int width = 0;
    unsigned int height = 0;
    glXQueryDrawable(display, drawable, GLX_WIDTH, &width);
    glXQueryDrawable(display, drawable, GLX_HEIGHT, &height);
    if (width == 0 || height == 0) return std::nullopt;
    return WindowSize{static_cast<int>(width), static_cast<int>(height)};
}

void SetIcon(SDL_Window* window, const WindowSettings& settings) {
    const int size = settings.iconSize;
    if (size <= 0 || settings.iconRgba.size() != static_cast<std::size_t>(size) * size * 4) return;
    // SDL copies the pixels; it never writes to them.
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(settings.iconRgba.data()),
                                           size, size, 32, size * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace

bool Window::DisplayAvailable() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return true;
    }
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && std::string(driver) == "offscreen";
}

struct Window::Handles {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // The context goes before the window it was made for, and the video subsystem last.
    ~Handles() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // the game reads the mouse itself, once
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display could be opened: ") + SDL_GetError();
        return nullptr;
    }
    auto handles = std::make_unique<Handles>();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Rect usable{};
    const bool knowsTheDisplay = SDL_GetDisplayUsableBounds(0, &usable) == 0;
    const WindowSize size =
        OpeningSize(settings.size, settings.shape, {usable.w, usable.h}, WindowFrame{});
    handles->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, size.width, size.height, flags);
    if (!handles->window) {
        error = std::string("the window could not be created: ") + SDL_GetError();
        return nullptr;
    }
    if (knowsTheDisplay && !settings.fullscreen) {
        FitOnTheDisplay(handles->window, settings, usable);
    }
    SetIcon(handles->window, settings);
    handles->context = SDL_GL_CreateContext(handles->window);
    if (!handles->context) {
        error = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_SetSwapInterval(0);  // until the game chooses how it draws
    auto window = std::unique_ptr<Window>(new Window(std::move(handles)));
    window->RefreshSize();
    return window;
}

Window::Window(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}

// Defined here because unique_ptr can delete Handles only where the type is complete.
Window::~Window() = default;

void Window::RefreshSize() {
    if (const std::optional<WindowSize> drawable = X11DrawableSize()) {
        width_ = drawable->width;
        height_ = drawable->height;
        points_ = *drawable;
        pixelScale_ = 1;
        return;
    }
    SDL_GetWindowSize(handles_->window, &points_.width, &points_.height);
    SDL_GL_GetDrawableSize(handles_->window, &width_, &height_);
    pixelScale_ =
        points_.width > 0 ? static_cast<float>(width_) / static_cast<float>(points_.width) : 1.0f;
}

bool Window::maximized() const {
    return (SDL_GetWindowFlags(handles_->window) & SDL_WINDOW_MAXIMIZED) != 0;
}

bool Window::hidden() const {
    return (SDL_GetWindowFlags(handles_->window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
}

void Window::WaitForEvent() const {
    SDL_WaitEvent(nullptr);
}

bool Window::fullscreen() const {
    // The desktop mode's mask contains the plain fullscreen bit too, so the whole mask is
    // compared, not just tested for non-zero.
    return (SDL_GetWindowFlags(handles_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
           SDL_WINDOW_FULLSCREEN_DESKTOP;
}

bool Window::SetFullscreen(bool fullscreen) {
    const bool done = SDL_SetWindowFullscreen(handles_->window,
                                              fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
    RefreshSize();
    return done;
}

void Window::Present() {
    SDL_GL_SwapWindow(handles_->window);
}

bool Window::SetVsync(bool on) {
    if (!on) return SDL_GL_SetSwapInterval(0) == 0;
    // Adaptive: a late picture is shown at once rather than a whole refresh later.
    return SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

int Window::refreshRate() const {
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(handles_->window, &mode) != 0) return 0;
    return mode.refresh_rate;
}

bool Window::hasFocus() const {
    return (SDL_GetWindowFlags(handles_->window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

std::string Window::driverName() const {
    // SDL gives null when no video driver is running, which a std::string cannot be built from.
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

}  // namespace lf
