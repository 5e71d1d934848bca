#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/Platform.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessDriver.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/system/Application.h"

namespace lf::testing {

// A headless engine for one test: fixed frame time, seeded randomness, a fresh in-memory
// preference store, the log captured (and kept off the console). The screen's size is given
// back as the test found it.
class Harness {
  public:
    // With `withPlatform`, every subsystem (physics, input, tweens, audio, interface) is there
    // too, headless (its sounds played by `audioBackend` when given); without it, only the
    // engine core.
    explicit Harness(std::uint64_t seed = 1, double frameTime = HeadlessDriver::kDefaultFrameTime,
                     bool withPlatform = false,
                     std::unique_ptr<AudioBackend> audioBackend = nullptr);
    ~Harness();

    Engine& engine() { return *engine_; }
    Platform& platform() { return *platform_; }
    LogCapture& log() { return log_; }
    double frameTime() const { return driver_->frameTime(); }

    void Frames(std::uint64_t count = 1) { driver_->RunFrames(count); }
    void Seconds(double seconds) { driver_->RunSeconds(seconds); }

    // Registers a scene, asks for it and runs the frame that loads it.
    void LoadScene(const std::string& name, std::function<void()> build);

    // A temporary folder that lives as long as the harness.
    const std::filesystem::path& TempDir();

  private:
    // Settings of the whole process that a test may change, given back at its end.
    PixelRect screenBefore_ = Screen::area();
    bool smoothMotionBefore_ = Application::smoothMotion();
    LogCapture log_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Platform> platform_;
    std::unique_ptr<HeadlessDriver> driver_;
    std::filesystem::path tempDir_;
};

}  // namespace lf::testing
