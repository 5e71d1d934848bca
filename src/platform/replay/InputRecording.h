#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Overlay.h"
#include "platform/input/Input.h"
#include "platform/replay/ReplayFile.h"
#include "platform/system/Clock.h"

namespace lf {

// The wall clock of a recorded run: its start (nanoseconds since 1970) plus the real time its
// frames were given. It stops at the last instant the clock can hold.
Clock::TimePoint RecordedClock(std::int64_t start, double secondsSince);

// Records a run as it is played: every frame's elapsed time and picture size, what the open
// overlay was given, and the input events the frame applied. From its start to its end the
// wall clock moves with the frames' time, as it will in the replay.
class InputRecorder {
  public:
    InputRecorder(Engine& engine, Input& input, std::unique_ptr<ReplayWriter> writer,
                  const ReplayHeader& header);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // The overlay as a backend must be given it, so that the pointer and the back key that
    // reach it are recorded on their way; null stays null.
    Overlay* Watch(Overlay* overlay);
    // Frames recorded so far, paused ones included.
    std::uint64_t frames() const { return frames_; }
    // Writes the last frame and the run's end state; false when the file lost anything.
    bool Finish(std::string_view endState);

  private:
    class WatchedOverlay final : public Overlay {
      public:
        WatchedOverlay(InputRecorder& recorder, Overlay& overlay)
            : recorder_(recorder), overlay_(overlay) {}
        bool IsOpen() const override { return overlay_.IsOpen(); }
        void Layout(std::vector<OverlayShape>& shapes, int width, int height) override {
            overlay_.Layout(shapes, width, height);
        }
        void OnPointer(PointerPhase phase, Vec2 position) override;
        void OnBack() override;

      private:
        InputRecorder& recorder_;
        Overlay& overlay_;
    };

    double BeginFrame(double elapsed);

    Engine& engine_;
    Input& input_;
    std::unique_ptr<ReplayWriter> writer_;
    std::int64_t clockStart_;
    std::unique_ptr<WatchedOverlay> watched_;
    ReplayFrame frame_;                  // the frame running, written when the next one begins
    std::vector<OverlayInput> overlay_;  // given before the next frame
    std::uint64_t frames_ = 0;
};

// Plays a recorded run again: each frame gets its recorded time, picture size, overlay input
// and input events, and nothing else reaches the game's input. After the last recorded frame
// the engine is asked to quit, so either driver stops there.
class InputReplay {
  public:
    // `overlay` is where the recorded overlay input goes (the ad network).
    InputReplay(Engine& engine, Input& input, Overlay* overlay, const Replay& replay);
    ~InputReplay();
    InputReplay(const InputReplay&) = delete;
    InputReplay& operator=(const InputReplay&) = delete;

    std::uint64_t frames() const { return next_; }
    std::uint64_t framesLeft() const { return replay_.frames.size() - next_; }

  private:
    double BeginFrame(double elapsed);

    Engine& engine_;
    Input& input_;
    Overlay* overlay_;
    const Replay& replay_;
    const ReplayFrame* current_ = nullptr;  // whose events the next input stage applies
    std::uint64_t next_ = 0;
};

}  // namespace lf
