#pragma once

#include <coroutine>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace lf {

class Behaviour;

// A timed sequence: a coroutine that the engine resumes between frames. Write sequences as
// member functions or free functions taking their parameters by value (a capturing lambda
// that is itself a coroutine loses its captures at the first wait).
class [[nodiscard]] Sequence {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        std::uint32_t run = 0;  // the started sequence this frame belongs to
        std::coroutine_handle<> continuation;

        // Frames come from free lists by size, so starting sequences in steady play allocates
        // nothing once the lists are warm.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    // Awaiting a sequence runs it inside the caller, to its end.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };

    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept;
    ~Sequence();

    NestedAwaiter operator co_await() && noexcept { return {handle_}; }

  private:
    friend class SequenceScheduler;
    explicit Sequence(Handle handle) : handle_(handle) {}
    Handle Release() { return std::exchange(handle_, {}); }

    Handle handle_;
};

// Names a started sequence; reads as not running once it ended.
struct SequenceHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
};

enum class WaitKind : std::uint8_t {
    None,
    NextFrame,
    Seconds,
    RealSeconds,
    Condition,
    Sequence,
    FixedStep,
    EndOfFrame
};

// Resumes started sequences at their points of the frame.
class SequenceScheduler {
  public:
    SequenceScheduler();
    ~SequenceScheduler();
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;

    static SequenceScheduler& Current() { return *current_; }

    SequenceHandle Start(Behaviour& owner, Sequence sequence);
    void Stop(SequenceHandle handle);
    void StopAllOf(Behaviour& owner);
    bool IsRunning(SequenceHandle handle) const;

    // Frame points: frames, seconds and conditions; after a physics step; end of frame.
    void ResumeFrameWaits();
    void ResumeFixedStepWaits();
    void ResumeEndOfFrameWaits();

    // Used by the awaitables.
    void WaitFrame(const Sequence::promise_type& waiter, std::coroutine_handle<> point);
    void WaitSeconds(const Sequence::promise_type& waiter, std::coroutine_handle<> point,
                     double seconds, bool realTime);
    void WaitCondition(const Sequence::promise_type& waiter, std::coroutine_handle<> point,
                       std::function<bool()> done);
    void WaitSequence(const Sequence::promise_type& waiter, std::coroutine_handle<> point,
                      SequenceHandle other);
    void WaitFixedStep(const Sequence::promise_type& waiter, std::coroutine_handle<> point);
    void WaitEndOfFrame(const Sequence::promise_type& waiter, std::coroutine_handle<> point);
    void Fail(std::uint32_t run);

  private:
    struct Run {
        Sequence::Handle root;
        std::coroutine_handle<> resumePoint;
        Behaviour* owner = nullptr;
        std::uint32_t generation = 1;
        WaitKind wait = WaitKind::None;
        bool running = false;
        bool stopRequested = false;
        std::uint64_t frame = 0;
        double until = 0;
        std::function<bool()> condition;
        SequenceHandle awaited;
        int previousOfOwner = -1;
        int nextOfOwner = -1;
    };
    struct Waiting {
        std::uint32_t index;
        std::uint32_t generation;
    };

    Run& Register(const Sequence::promise_type& waiter, std::coroutine_handle<> point,
                  WaitKind kind, std::vector<Waiting>& queue);
    bool IsDue(Run& run) const;
    void Resume(std::uint32_t index);
    void Finish(std::uint32_t index);
    void Link(std::uint32_t index);
    void Unlink(std::uint32_t index);
    template <class Ready>
    void ResumeQueue(std::vector<Waiting>& queue, Ready ready);

    std::deque<Run> runs_;  // a deque keeps references stable while sequences start sequences
    std::vector<std::uint32_t> freeRuns_;
    std::vector<Waiting> frameQueue_;
    std::vector<Waiting> fixedQueue_;
    std::vector<Waiting> endOfFrameQueue_;

    static inline SequenceScheduler* current_ = nullptr;
};

// The waits a sequence may `co_await`.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const {
        SequenceScheduler::Current().WaitFrame(h.promise(), h);
    }
    void await_resume() const noexcept {}
};

// Seconds of game time (scaled by the time scale).
struct Seconds {
    double seconds;
    explicit Seconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const {
        SequenceScheduler::Current().WaitSeconds(h.promise(), h, seconds, false);
    }
    void await_resume() const noexcept {}
};

// Seconds of real time, which runs on while the time scale is 0.
struct RealSeconds {
    double seconds;
    explicit RealSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const {
        SequenceScheduler::Current().WaitSeconds(h.promise(), h, seconds, true);
    }
    void await_resume() const noexcept {}
};

// Until after the next physics step has run (in the frame's physics steps).
struct FixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const {
        SequenceScheduler::Current().WaitFixedStep(h.promise(), h);
    }
    void await_resume() const noexcept {}
};

// Until the end of this frame, after drawing.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const {
        SequenceScheduler::Current().WaitEndOfFrame(h.promise(), h);
    }
    void await_resume() const noexcept {}
};

// Goes on at once if the condition already holds, else at the first frame that finds it true.
struct Until {
    std::function<bool()> condition;
    explicit Until(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return condition(); }
    void await_suspend(Sequence::Handle h) {
        SequenceScheduler::Current().WaitCondition(h.promise(), h, std::move(condition));
    }
    void await_resume() const noexcept {}
};

// Goes on at once if the condition is already false, else at the first frame that finds it so.
struct While {
    std::function<bool()> condition;
    explicit While(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return !condition(); }
    void await_suspend(Sequence::Handle h) {
        SequenceScheduler::Current().WaitCondition(h.promise(), h,
                                                   [c = std::move(condition)] { return !c(); });
    }
    void await_resume() const noexcept {}
};

// Awaiting the handle of another started sequence waits for it to end.
struct SequenceEnd {
    SequenceHandle other;
    bool await_ready() const { return !other.IsRunning(); }
    void await_suspend(Sequence::Handle h) const {
        SequenceScheduler::Current().WaitSequence(h.promise(), h, other);
    }
    void await_resume() const noexcept {}
};
inline SequenceEnd operator co_await(SequenceHandle other) {
    return {other};
}

}  // namespace lf
