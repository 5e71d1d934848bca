#include "platform/window/Window.h"

#include <SDL.h>

#include <algorithm>

#include "platform/input/Screen.h"

namespace lf {

WindowSize FitInside(WindowSize wanted, WindowSize room) {
    if (wanted.width <= 0 || wanted.height <= 0 || room.width <= 0 || room.height <= 0) {
        return wanted;
    }
    if (wanted.width <= room.width && wanted.height <= room.height) return wanted;
    const PixelRect fitted = Letterbox(room.width, room.height, wanted.width, wanted.height);
    return {std::max(1, fitted.width), std::max(1, fitted.height)};
}

namespace {

// A window taller than the screen has its top and bottom cut off.
WindowSize SizeOnDisplay(const WindowSettings& settings) {
    const WindowSize wanted{settings.width, settings.height};
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return wanted;
    return FitInside(wanted, {usable.w, usable.h});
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

struct Window::Handles {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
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
    const WindowSize size = SizeOnDisplay(settings);
    handles->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, size.width, size.height, flags);
    if (!handles->window) {
        error = std::string("the window could not be created: ") + SDL_GetError();
        return nullptr;
    }
    SetIcon(handles->window, settings);
    handles->context = SDL_GL_CreateContext(handles->window);
    if (!handles->context) {
        error = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_SetSwapInterval(0);  // the frame-rate cap paces the loop, not the display
    auto window = std::unique_ptr<Window>(new Window(std::move(handles)));
    window->RefreshSize();
    return window;
}

Window::Window(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}

Window::~Window() = default;

void Window::RefreshSize() {
    int points = 0;
    int ignored = 0;
    SDL_GetWindowSize(handles_->window, &points, &ignored);
    SDL_GL_GetDrawableSize(handles_->window, &width_, &height_);
    pixelScale_ = points > 0 ? static_cast<float>(width_) / static_cast<float>(points) : 1.0f;
}

WindowSize Window::pointSize() const {
    WindowSize size;
    SDL_GetWindowSize(handles_->window, &size.width, &size.height);
    return size;
}

bool Window::maximized() const {
    return (SDL_GetWindowFlags(handles_->window) & SDL_WINDOW_MAXIMIZED) != 0;
}

bool Window::fullscreen() const {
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

bool Window::hasFocus() const {
    return (SDL_GetWindowFlags(handles_->window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

std::string Window::driverName() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

}  // namespace lf
