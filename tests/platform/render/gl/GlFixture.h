#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/Platform.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/prefs/Preferences.h"
#include "platform/render/Texture.h"
#include "platform/window/Window.h"

namespace lf::testing {

// The game's window on SDL's offscreen driver (no X server needed), the screen set to its size;
// null, with a test failure, when none opens.
inline std::unique_ptr<Window> OpenOffscreenWindow() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Debug::SetConsoleEnabled(false);
    std::string error;
    std::unique_ptr<Window> window = Window::Open({.size = lf::WindowSize{540, 960}}, error);
    if (!window) {
        ADD_FAILURE() << "no window: " << error;
        return nullptr;
    }
    Screen::SetSize(window->width(), window->height());
    return window;
}

// A real window and GL context (SDL's offscreen driver: no X server needed) with every
// subsystem, stepped with a fixed frame time.
class GlFixture : public ::testing::Test {
  protected:
    GlFixture() {
        Preferences::Use(PrefsStore::OpenInMemory());
        window = OpenOffscreenWindow();
        if (!window) return;
        engine = std::make_unique<Engine>();
        platform = std::make_unique<Platform>(*engine, PlatformMode::Windowed);
        driver = std::make_unique<HeadlessDriver>(*engine);
    }
    ~GlFixture() override {
        driver.reset();
        platform.reset();
        engine.reset();
        window.reset();
    }

    // What the window shows now, rows from the bottom up.
    Texture Screenshot() {
        Texture shot(1, 1);
        platform->renderer().backend().ReadPixels(nullptr, shot);
        return shot;
    }

    LogCapture log;
    std::unique_ptr<Window> window;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Platform> platform;
    std::unique_ptr<HeadlessDriver> driver;
};

}  // namespace lf::testing
