#pragma once

#include <cstdint>

namespace lf {

struct TimeState {
    double deltaTime = 0;
    double unscaledDeltaTime = 0;
    double fixedStep = 0.02;
    double timeScale = 1;
    double time = 0;
    double unscaledTime = 0;
    double realTime = 0;
    double fixedTime = 0;
    double fixedAccumulator = 0;
    std::uint64_t frameCount = 0;
    std::uint64_t fixedStepCount = 0;
    bool inFixedStep = false;
    double drawFraction = 1;
};

// The engine's clocks, advanced once per frame. Inside a physics step deltaTime() is the
// fixed step.
class Time {
  public:
    static constexpr double kMaximumFrameTime = 1.0 / 3.0;
    static constexpr double kDefaultFixedStep = 0.02;

    static float deltaTime() {
        return static_cast<float>(state_.inFixedStep ? state_.fixedStep : state_.deltaTime);
    }
    static float unscaledDeltaTime() { return static_cast<float>(state_.unscaledDeltaTime); }
    static float fixedDeltaTime() { return static_cast<float>(state_.fixedStep); }
    static float timeScale() { return static_cast<float>(state_.timeScale); }
    static void SetTimeScale(float scale) { state_.timeScale = scale < 0 ? 0 : scale; }
    // Game time in seconds since the engine started, scaled.
    static double time() { return state_.time; }
    static double unscaledTime() { return state_.unscaledTime; }
    // Real seconds since the engine started, as its frames (paused ones too) counted them: the
    // sum of their frame times, so a stall counts a third of a second at most.
    static double realTimeSinceStart() { return state_.realTime; }
    static double fixedTime() { return state_.fixedTime; }
    static std::uint64_t frameCount() { return state_.frameCount; }
    static std::uint64_t fixedStepCount() { return state_.fixedStepCount; }
    static bool inFixedStep() { return state_.inFixedStep; }
    // How far the picture being drawn lies between the last two game frames: 0 shows the one
    // before, 1 the latest. Drawing more often than the game steps shows the moments between.
    static float drawFraction() { return static_cast<float>(state_.drawFraction); }
    static void SetDrawFraction(double fraction) {
        state_.drawFraction = fraction < 0 ? 0 : fraction > 1 ? 1 : fraction;
    }

  private:
    friend class Engine;
    static inline TimeState state_;
};

}  // namespace lf
