#pragma once

#include <chrono>

namespace lf {

// Holds a windowed loop to a rate of passes by sleeping out the rest of each; does nothing for
// a rate of 0 or less (the display paces the loop).
class FrameLimiter {
  public:
    using Clock = std::chrono::steady_clock;

    // Returns the real seconds since the previous call (the time to give the frame pacer).
    double Wait(int passesPerSecond);

  private:
    Clock::time_point last_ = Clock::now();
};

}  // namespace lf
