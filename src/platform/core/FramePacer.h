#pragma once

#include <limits>

#include "platform/core/Engine.h"

namespace lf {

// Turns the real time a driver measured into the game's frames, each of one fixed frame time,
// and the pictures drawn between them. The window, the browser and headless runs all go
// through one, so the rules of a frame live here and in Engine::Frame alone.
class FramePacer {
  public:
    // What one pass of a driver's loop did.
    struct Pass {
        int gameFrames = 0;    // paused ones included
        int pausedFrames = 0;  // of those, the ones a pause held
        bool drawn = false;    // a picture was drawn, to be shown
    };
    static constexpr int kNoLimit = std::numeric_limits<int>::max();

    FramePacer(Engine& engine, double gameFrameTime) : engine_(engine), frameTime_(gameFrameTime) {}

    // Unscaled seconds of one game frame.
    double gameFrameTime() const { return frameTime_; }
    void SetGameFrameTime(double seconds) { frameTime_ = seconds; }
    // Smooth, every pass draws a picture between the last two game frames; otherwise only a
    // pass that ran a game frame draws, its last one as it stands.
    bool smooth() const { return smooth_; }
    void SetSmooth(bool smooth) { smooth_ = smooth; }

    // `elapsedSeconds` of real time since the last pass (capped, as a machine that fell behind
    // must not make the game race) run the game frames now due, at most `mostGameFrames`; the
    // first pass runs one at once.
    Pass Advance(double elapsedSeconds, int mostGameFrames = kNoLimit);
    // One game frame at once, drawn as it stands: headless frames, and the frame a screenshot
    // is due in.
    Pass Step();
    // Where a picture drawn now lies between the last two game frames.
    double fraction() const;

  private:
    // Returns false when the pause held the frame.
    bool RunGameFrame(bool drawn);

    Engine& engine_;
    double frameTime_;
    double accumulator_ = 0;
    bool smooth_ = false;
    bool started_ = false;
};

}  // namespace lf
