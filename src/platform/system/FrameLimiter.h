#pragma once

#include <chrono>

namespace lf {

// Holds a windowed loop to the application's target frame rate by sleeping out the rest of
// each frame; does nothing when the rate is uncapped.
class FrameLimiter {
  public:
    using Clock = std::chrono::steady_clock;

    // Returns the real seconds since the previous call (the frame time to give the engine).
    double Wait(int targetFrameRate);

  private:
    Clock::time_point last_ = Clock::now();
};

}  // namespace lf
