/*
 * Records a run frame by frame and plays it back through the same engine and input hooks. The
 * engine's frame-time filter opens each frame in both directions: the recorder writes the previous
 * frame and starts a new one, while the replay restores the clock, picture size and overlay input
 * and returns the recorded time. Input events follow through a separate hook. Both classes pin the
 * global clock and zone while they live and release them on destruction.
 */
#include "platform/replay/InputRecording.h"

#include <algorithm>
#include <chrono>

#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/system/Clock.h"

namespace lf {

namespace {

void MoveClock(std::int64_t start) {
    Clock::SetNow(RecordedClock(start, Time::realTimeSinceStart()));
}

void PinZone(std::int64_t utcOffset) {
    Clock::SetUtcOffset(std::chrono::seconds(utcOffset));
}

// The recorded picture size, wherever the window places the picture.
void SizeThePicture(int width, int height) {
    const PixelRect& area = Screen::area();
    Screen::SetArea({area.x, area.y, width, height});
}

void FreeClock() {
    Clock::SetNow(std::nullopt);
    Clock::SetUtcOffset(std::nullopt);
}

}  // namespace

// Adds in double nanoseconds and clamps before converting back, since an out-of-range conversion
// to integer would be undefined. A start of 1000000000 and 2.5 seconds give 3500000000.
Clock::TimePoint RecordedClock(std::int64_t start, double secondsSince) {
    using Nanoseconds = std::chrono::duration<double, std::nano>;
    const Nanoseconds since =
        std::chrono::nanoseconds(start) + std::chrono::duration<double>(secondsSince);
    // Inside the 64-bit nanosecond count, whose own limits a double cannot hold exactly.
    constexpr double kLast = 9.2e18;
    return Clock::TimePoint(std::chrono::duration_cast<Clock::TimePoint::duration>(
        Nanoseconds(std::clamp(since.count(), -kLast, kLast))));
}

InputRecorder::InputRecorder(Engine& engine, Input& input, std::unique_ptr<ReplayWriter> writer,
                             const ReplayHeader& header)
    : engine_(engine), input_(input), writer_(std::move(writer)), clockStart_(header.clockStart) {
    PinZone(header.utcOffset);
    MoveClock(clockStart_);
    engine_.SetFrameTimeFilter([this](double elapsed) { return BeginFrame(elapsed); });
    input_.SetRecorder([this](const InputEvent& event) { frame_.events.push_back(event); });
}

// Both hooks capture `this`, so they are removed before the members go.
InputRecorder::~InputRecorder() {
    input_.SetRecorder(nullptr);
    engine_.SetFrameTimeFilter(nullptr);
    FreeClock();
}

// The recorder owns the returned wrapper; another call with an overlay destroys the earlier one.
// The wrapped overlay must outlive its use.
Overlay* InputRecorder::Watch(Overlay* overlay) {
    if (!overlay) return nullptr;
    watched_ = std::make_unique<WatchedOverlay>(*this, *overlay);
    return watched_.get();
}

void InputRecorder::WatchedOverlay::OnPointer(PointerPhase phase, Vec2 position) {
    recorder_.overlay_.push_back({OverlayInput::Kind::Pointer, phase, position});
    overlay_.OnPointer(phase, position);
}

void InputRecorder::WatchedOverlay::OnBack() {
    recorder_.overlay_.push_back({OverlayInput::Kind::Back});
    overlay_.OnBack();
}

// Writes the previous frame before reusing its storage, because that frame's events arrived after
// its own BeginFrame. The first call has nothing to write.
double InputRecorder::BeginFrame(double elapsed) {
    if (frames_ > 0 && writer_) writer_->WriteFrame(frame_);
    ++frames_;
    MoveClock(clockStart_);
    frame_.elapsed = elapsed;
    frame_.screenWidth = Screen::width();
    frame_.screenHeight = Screen::height();
    // Overlay input gathered since the last call belongs to the frame now starting; swapping lets
    // the two vectors trade storage.
    frame_.overlay.swap(overlay_);
    overlay_.clear();
    frame_.events.clear();
    return elapsed;
}

// Writes the frame still pending, which no further BeginFrame would do. Dropping the writer makes
// a second call return false and stops later frames from being written.
bool InputRecorder::Finish(std::string_view endState) {
    if (!writer_) return false;
    if (frames_ > 0) writer_->WriteFrame(frame_);
    const bool written = writer_->WriteEnd(endState);
    writer_.reset();
    return written;
}

// Keeps a reference to `replay`, which must outlive this object.
InputReplay::InputReplay(Engine& engine, Input& input, Overlay* overlay, const Replay& replay)
    : engine_(engine), input_(input), overlay_(overlay), replay_(replay) {
    PinZone(replay.header.utcOffset);
    MoveClock(replay.header.clockStart);
    SizeThePicture(replay.header.screenWidth, replay.header.screenHeight);
    engine_.SetFrameTimeFilter([this](double elapsed) { return BeginFrame(elapsed); });
    input_.SetReplay([this](std::vector<InputEvent>& queue) {
        if (!current_) return;
        queue.insert(queue.end(), current_->events.begin(), current_->events.end());
        // Cleared so that a second call in the same frame does not apply the events twice.
        current_ = nullptr;
    });
}

InputReplay::~InputReplay() {
    input_.SetReplay(nullptr);
    engine_.SetFrameTimeFilter(nullptr);
    FreeClock();
}

// With three frames, the third call moves `next_` to 3 and requests the quit, yet still returns
// that frame's time. Any later call finds no frame, asks again and passes the live time through.
double InputReplay::BeginFrame(double elapsed) {
    if (next_ >= replay_.frames.size()) {
        engine_.RequestQuit();
        current_ = nullptr;
        return elapsed;
    }
    const ReplayFrame& frame = replay_.frames[next_++];
    MoveClock(replay_.header.clockStart);
    SizeThePicture(frame.screenWidth, frame.screenHeight);
    // Given before the frame runs, as the recorder collected it; a null overlay drops it.
    for (const OverlayInput& input : frame.overlay) {
        if (!overlay_) break;
        if (input.kind == OverlayInput::Kind::Back) {
            overlay_->OnBack();
        } else {
            overlay_->OnPointer(input.phase, input.position);
        }
    }
    current_ = &frame;
    if (next_ == replay_.frames.size()) engine_.RequestQuit();
    return frame.elapsed;
}

}  // namespace lf
