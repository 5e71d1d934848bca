#include <SDL.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "platform/core/Screen.h"
#include "platform/window/Window.h"

namespace lf {

namespace {

constexpr const char* kCanvas = "#canvas";
// Past twice the page's pixels a phone's screen shows no more, and fills cost the battery.
constexpr double kMostPixelsPerPoint = 2.0;

// The canvas fills the page; the game letterboxes its picture inside.
WindowSize CanvasPoints() {
    double width = 0;
    double height = 0;
    emscripten_get_element_css_size(kCanvas, &width, &height);
    return {std::max(1, static_cast<int>(width)), std::max(1, static_cast<int>(height))};
}

double PixelsPerPoint() {
    return std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMostPixelsPerPoint);
}

}  // namespace

bool Window::DisplayAvailable() {
    return true;
}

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
        error = std::string("no canvas could be used: ") + SDL_GetError();
        return nullptr;
    }
    auto handles = std::make_unique<Handles>();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Not resizable for SDL: the page's size is followed here, in pixels SDL does not scale.
    const WindowSize points = CanvasPoints();
    handles->window =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                         points.width, points.height, SDL_WINDOW_OPENGL);
    if (!handles->window) {
        error = std::string("the canvas could not be used: ") + SDL_GetError();
        return nullptr;
    }
    handles->context = SDL_GL_CreateContext(handles->window);
    if (!handles->context) {
        error = std::string("no WebGL 2 context: ") + SDL_GetError();
        return nullptr;
    }
    auto window = std::unique_ptr<Window>(new Window(std::move(handles)));
    window->RefreshSize();
    return window;
}

Window::Window(std::unique_ptr<Handles> handles) : handles_(std::move(handles)) {}

Window::~Window() = default;

void Window::RefreshSize() {
    points_ = CanvasPoints();
    pixelScale_ = static_cast<float>(PixelsPerPoint());
    // SDL counts the mouse in points of the window's size.
    SDL_SetWindowSize(handles_->window, points_.width, points_.height);
    width_ = std::max(1, static_cast<int>(points_.width * pixelScale_));
    height_ = std::max(1, static_cast<int>(points_.height * pixelScale_));
    emscripten_set_canvas_element_size(kCanvas, width_, height_);
}

bool Window::maximized() const {
    return false;
}

bool Window::hidden() const {
    return (SDL_GetWindowFlags(handles_->window) & SDL_WINDOW_HIDDEN) != 0;
}

void Window::WaitForEvent() const {}

bool Window::fullscreen() const {
    EmscriptenFullscreenChangeEvent status{};
    return emscripten_get_fullscreen_status(&status) == EMSCRIPTEN_RESULT_SUCCESS &&
           status.isFullscreen;
}

// The page's own button asks for it: a browser goes full screen only from a gesture.
bool Window::SetFullscreen(bool) {
    return false;
}

void Window::Present() {
    // The browser shows the canvas when the frame returns; a page resized meanwhile is seen as
    // a resized window in the next frame.
    const WindowSize points = CanvasPoints();
    if (points == points_ && static_cast<float>(PixelsPerPoint()) == pixelScale_) return;
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resized.window.windowID = SDL_GetWindowID(handles_->window);
    resized.window.data1 = points.width;
    resized.window.data2 = points.height;
    SDL_PushEvent(&resized);
}

// The browser shows a picture with the display's next one, whatever is asked.
bool Window::SetVsync(bool) {
    return true;
}

int Window::refreshRate() const {
    return 0;
}

bool Window::hasFocus() const {
    return (SDL_GetWindowFlags(handles_->window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

std::string Window::driverName() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name ? name : "";
}

}  // namespace lf
