#pragma once

#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/core/FramePacer.h"

namespace lf {

// Runs game frames back to back with a fixed frame time and no sleeping, each drawn as it
// stands, for tests, bots and `--headless`. Stops early when the game asks to quit.
class HeadlessDriver {
  public:
    static constexpr double kDefaultFrameTime = 1.0 / 30.0;

    explicit HeadlessDriver(Engine& engine, double frameTime = kDefaultFrameTime)
        : engine_(engine), pacer_(engine, frameTime) {}

    // A paused game (an advert open) waits at most this long in one RunSeconds.
    static constexpr double kMaximumPausedSeconds = 600;

    // Returns the number of frames run, paused ones included.
    std::uint64_t RunFrames(std::uint64_t frames);
    // Runs enough game frames to cover `seconds` of unscaled time; paused frames come on top,
    // so an advert that opens meanwhile passes by without eating the time asked for. Returns
    // the number of game frames run.
    std::uint64_t RunSeconds(double seconds);
    double frameTime() const { return pacer_.gameFrameTime(); }

  private:
    Engine& engine_;
    FramePacer pacer_;
};

}  // namespace lf
