/*
 * Runs coroutines as numbered runs, each tied to an owning behaviour and resumed from queues at
 * set points of the frame. Start takes over the root frame and executes it up to its first wait;
 * each wait stores the suspended handle in the run and queues an index with a generation. The
 * Resume...Waits methods walk those queues, and Resume steps a due run and finishes it once its
 * root is done or a stop was asked for. Finish bumps the slot's generation, so old handles and
 * queue entries stop matching when the slot is reused.
 */
#include "platform/core/Sequence.h"

#include <cassert>
#include <exception>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/BlockPool.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace lf {

namespace {
// Waits compare clocks summed from frame times; this keeps 15 frames of 1/30 s equal to 0.5 s.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
    return BlockPool::Take(size);
}

void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    BlockPool::GiveBack(frame, size);
}

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle finished) noexcept {
    // A nested sequence hands control straight back to the frame that awaited it. A root has no
    // continuation, so the no-op handle returns control to Resume, which then sees that the root
    // is done.
    if (auto next = finished.promise().continuation) return next;
    return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
    std::string what = "unknown exception";
    try {
        // Rethrows the exception in flight, the only way to learn its type and message here.
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Debug::LogError("A sequence ended with an exception: " + what);
    // Only marks the run: its frame is still executing here, so destroying it must wait until
    // Resume regains control.
    SequenceScheduler::Current().Fail(run);
}

std::coroutine_handle<> Sequence::NestedAwaiter::await_suspend(Handle parent) noexcept {
    // The child shares its parent's run, so a wait at any depth registers under the one index, and
    // the scheduler resumes the innermost frame directly. Returning the child starts it at once
    // from its initial suspension.
    child.promise().run = parent.promise().run;
    child.promise().continuation = parent;
    return child;
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Sequence::~Sequence() {
    // Empty after Release or a move, so a frame handed to the scheduler is not destroyed twice.
    if (handle_) handle_.destroy();
}

bool SequenceHandle::IsRunning() const {
    return SequenceScheduler::Current().IsRunning(*this);
}

SequenceScheduler::SequenceScheduler() {
    assert(current_ == nullptr && "one sequence scheduler at a time");
    current_ = this;
}

SequenceScheduler::~SequenceScheduler() {
    for (std::uint32_t i = 0; i < runs_.size(); ++i) {
        if (runs_[i].root) Finish(i);
    }
    // Cleared last, because the frame destructors run by Finish may still ask for the current
    // scheduler.
    current_ = nullptr;
}

SequenceHandle SequenceScheduler::Start(Behaviour& owner, Sequence sequence) {
    Sequence::Handle root = sequence.Release();
    // An empty sequence gives a handle of generation 0, which never reads as running.
    if (!root) return {};
    std::uint32_t index;
    if (!freeRuns_.empty()) {
        index = freeRuns_.back();
        freeRuns_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(runs_.size());
        runs_.emplace_back();
    }
    Run& run = runs_[index];
    run.root = root;
    run.resumePoint = root;
    run.owner = &owner;
    run.wait = WaitKind::None;
    run.stopRequested = false;
    root.promise().run = index;
    Link(index);
    // Taken before the first step, which may run to the end and free the slot. If generation 1
    // ends there, the slot moves to 2 and the returned handle, still holding 1, correctly reads as
    // ended.
    const SequenceHandle handle{index, run.generation};
    Resume(index);
    return handle;
}

bool SequenceScheduler::IsRunning(SequenceHandle handle) const {
    return handle.generation != 0 && handle.index < runs_.size() &&
           runs_[handle.index].generation == handle.generation && runs_[handle.index].root &&
           !runs_[handle.index].stopRequested;
}

void SequenceScheduler::Stop(SequenceHandle handle) {
    if (!IsRunning(handle)) return;
    Run& run = runs_[handle.index];
    // A sequence stopped from inside its own step ends when that step suspends.
    if (run.running) {
        run.stopRequested = true;
    } else {
        Finish(handle.index);
    }
}

void SequenceScheduler::StopAllOf(Behaviour& owner) {
    int index = owner.firstSequence_;
    while (index >= 0) {
        // Read before Stop, since finishing a run unlinks it and resets its links to -1. A run
        // that is executing right now is only marked and stays linked until it suspends.
        const int next = runs_[static_cast<std::uint32_t>(index)].nextOfOwner;
        Stop({static_cast<std::uint32_t>(index),
              runs_[static_cast<std::uint32_t>(index)].generation});
        index = next;
    }
}

void SequenceScheduler::Fail(std::uint32_t index) {
    if (index < runs_.size() && runs_[index].root) runs_[index].stopRequested = true;
}

void SequenceScheduler::Resume(std::uint32_t index) {
    Run& run = runs_[index];
    run.running = true;
    // Reset before resuming, not after: the step may register its next wait, which a later reset
    // would wipe out.
    run.wait = WaitKind::None;
    run.resumePoint.resume();
    run.running = false;
    // The root is tested even when a nested frame was resumed, because a child that ends continues
    // its parents within the same resume call.
    if (run.root.done() || run.stopRequested) Finish(index);
}

void SequenceScheduler::Finish(std::uint32_t index) {
    Run& run = runs_[index];
    // Emptied first, so the run no longer counts as running while it is taken apart. Destroying
    // the root later also destroys nested sequences held in its frame.
    Sequence::Handle root = std::exchange(run.root, {});
    // Must come before the owner is cleared: removing the head of the list writes to the owner.
    Unlink(index);
    // Wraps to 1, since 0 is reserved for handles that name nothing.
    run.generation = run.generation == UINT32_MAX ? 1 : run.generation + 1;
    run.resumePoint = {};
    run.owner = nullptr;
    run.wait = WaitKind::None;
    run.running = false;
    run.stopRequested = false;
    run.condition = nullptr;
    freeRuns_.push_back(index);
    // Destroying the frames runs their destructors, which may start or stop other sequences.
    root.destroy();
}

void SequenceScheduler::Link(std::uint32_t index) {
    Run& run = runs_[index];
    Behaviour& owner = *run.owner;
    // New runs go to the front, so StopAllOf meets the newest first.
    run.previousOfOwner = -1;
    run.nextOfOwner = owner.firstSequence_;
    if (owner.firstSequence_ >= 0) {
        runs_[static_cast<std::uint32_t>(owner.firstSequence_)].previousOfOwner =
            static_cast<int>(index);
    }
    owner.firstSequence_ = static_cast<int>(index);
}

void SequenceScheduler::Unlink(std::uint32_t index) {
    Run& run = runs_[index];
    // With runs 0, 1 and 2 started in turn, the list reads 2, 1, 0. Removing 1 points 2 onward to
    // 0 and 0 back to 2; removing 2 instead moves the owner's head to 1.
    if (run.previousOfOwner >= 0) {
        runs_[static_cast<std::uint32_t>(run.previousOfOwner)].nextOfOwner = run.nextOfOwner;
    } else if (run.owner) {
        run.owner->firstSequence_ = run.nextOfOwner;
    }
    if (run.nextOfOwner >= 0) {
        runs_[static_cast<std::uint32_t>(run.nextOfOwner)].previousOfOwner = run.previousOfOwner;
    }
    run.previousOfOwner = -1;
    run.nextOfOwner = -1;
}

SequenceScheduler::Run& SequenceScheduler::Register(const Sequence::promise_type& waiter,
                                                    std::coroutine_handle<> point, WaitKind kind,
                                                    std::vector<Waiting>& queue) {
    Run& run = runs_[waiter.run];
    run.resumePoint = point;
    run.wait = kind;
    // The generation lets ResumeQueue recognise an entry whose run was stopped while it waited, so
    // stopping need not search the queues.
    queue.push_back({waiter.run, run.generation});
    return run;
}

void SequenceScheduler::WaitFrame(const Sequence::promise_type& waiter,
                                  std::coroutine_handle<> point) {
    Register(waiter, point, WaitKind::NextFrame, frameQueue_).frame = Time::frameCount() + 1;
}

void SequenceScheduler::WaitSeconds(const Sequence::promise_type& waiter,
                                    std::coroutine_handle<> point, double seconds, bool realTime) {
    Run& run =
        Register(waiter, point, realTime ? WaitKind::RealSeconds : WaitKind::Seconds, frameQueue_);
    // A wait of 0.5 begun at time 2.0 in frame 60 is due once the clock reaches 2.5, and not
    // before frame 61.
    run.until = (realTime ? Time::realTimeSinceStart() : Time::time()) + seconds;
    // Never sooner than the next frame, whatever the length.
    run.frame = Time::frameCount() + 1;
}

void SequenceScheduler::WaitCondition(const Sequence::promise_type& waiter,
                                      std::coroutine_handle<> point, std::function<bool()> done) {
    Register(waiter, point, WaitKind::Condition, frameQueue_).condition = std::move(done);
}

void SequenceScheduler::WaitSequence(const Sequence::promise_type& waiter,
                                     std::coroutine_handle<> point, SequenceHandle other) {
    Register(waiter, point, WaitKind::Sequence, frameQueue_).awaited = other;
}

void SequenceScheduler::WaitFixedStep(const Sequence::promise_type& waiter,
                                      std::coroutine_handle<> point) {
    Register(waiter, point, WaitKind::FixedStep, fixedQueue_);
}

void SequenceScheduler::WaitEndOfFrame(const Sequence::promise_type& waiter,
                                       std::coroutine_handle<> point) {
    Register(waiter, point, WaitKind::EndOfFrame, endOfFrameQueue_);
}

// Serves the frame queue's first pass only; waits on other sequences are filtered out before it,
// and the other two queues resume without asking.
bool SequenceScheduler::IsDue(Run& run) const {
    switch (run.wait) {
        case WaitKind::NextFrame:
            return Time::frameCount() >= run.frame;
        case WaitKind::Seconds:
            return Time::frameCount() >= run.frame && Time::time() + kTimeTolerance >= run.until;
        case WaitKind::RealSeconds:
            return Time::frameCount() >= run.frame &&
                   Time::realTimeSinceStart() + kTimeTolerance >= run.until;
        case WaitKind::Condition:
            return run.condition();
        default:
            return true;
    }
}

template <class Ready>
void SequenceScheduler::ResumeQueue(std::vector<Waiting>& queue, Ready ready) {
    // Waits registered while the queue is resumed are kept for the next pass.
    const std::size_t count = queue.size();
    // Waits not yet due are packed towards the front in their old order. With five entries of
    // which two are kept, while two more are appended meanwhile, positions 2 to 4 are erased and
    // four entries remain.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Copied, because a resumed sequence may append to this queue and move its storage.
        const Waiting waiting = queue[i];
        Run& run = runs_[waiting.index];
        // An entry holding generation 5 for a slot now at 6 belongs to an ended run and is
        // dropped, neither resumed nor kept.
        if (run.generation != waiting.generation || !run.root || run.running) continue;
        if (!ready(run)) {
            queue[kept++] = waiting;
            continue;
        }
        Resume(waiting.index);
    }
    queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(kept),
                queue.begin() + static_cast<std::ptrdiff_t>(count));
}

void SequenceScheduler::ResumeFrameWaits() {
    // Waits on other sequences go last, so one that ended in this pass is seen at once.
    ResumeQueue(frameQueue_,
                [this](Run& run) { return run.wait != WaitKind::Sequence && IsDue(run); });
    // Takes its own count, so a wait on a sequence registered during the first pass is already
    // examined here and may go on in the same frame. A run marked to stop counts as ended.
    ResumeQueue(frameQueue_, [this](Run& run) {
        return run.wait == WaitKind::Sequence && !IsRunning(run.awaited);
    });
}

void SequenceScheduler::ResumeFixedStepWaits() {
    // Every run queued before this pass is due. One that waits for a fixed step again lands behind
    // the counted entries and resumes at the next call, so a loop advances once per pass.
    ResumeQueue(fixedQueue_, [](Run&) { return true; });
}

void SequenceScheduler::ResumeEndOfFrameWaits() {
    ResumeQueue(endOfFrameQueue_, [](Run&) { return true; });
}

}  // namespace lf
