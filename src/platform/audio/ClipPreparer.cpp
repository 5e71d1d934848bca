/*
 * Runs a callback over queued clips on one worker thread, so callers go on without waiting for it.
 * Add puts clips at the back of the queue and Hurry at the front; both then wake the worker, or
 * start it on first use. The worker takes clips from the front, sharing only the queue, under its
 * lock.
 */
#include "platform/audio/ClipPreparer.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <stop_token>
#include <thread>

namespace lf {

struct ClipPreparer::State {
    Prepare prepare;
    std::mutex lock;
    std::condition_variable_any changed;
    std::deque<std::shared_ptr<const AudioClip>> queue;
    bool stopped = false;  // only the main thread reads or writes it
    std::jthread worker;   // last: stops before the rest goes

    void Start() {
        if (worker.joinable()) return;
        worker = std::jthread([this](std::stop_token stop) { Run(stop); });
    }

    void Run(const std::stop_token& stop) {
        while (true) {
            std::shared_ptr<const AudioClip> clip;
            {
                std::unique_lock held(lock);
                if (!changed.wait(held, stop, [this] { return !queue.empty(); })) return;
                clip = std::move(queue.front());
                queue.pop_front();
            }
            // Runs with the lock released, so Add and Hurry need not wait out a slow clip.
            prepare(*clip);  // at once when the clip was readied already
        }
    }
};

ClipPreparer::ClipPreparer(Prepare prepare) : state_(std::make_unique<State>()) {
    state_->prepare = std::move(prepare);
}

ClipPreparer::~ClipPreparer() {
    Stop();
}

void ClipPreparer::Stop() {
    if (state_->worker.joinable()) {
        state_->worker.request_stop();
        state_->worker.join();
    }
    // A joined worker is no longer joinable, so without this flag a later Add would start a new
    // one.
    state_->stopped = true;
}

void ClipPreparer::Add(std::vector<std::shared_ptr<const AudioClip>> clips) {
    if (state_->stopped) return;
    {
        const std::lock_guard held(state_->lock);
        state_->queue.insert(state_->queue.end(), std::make_move_iterator(clips.begin()),
                             std::make_move_iterator(clips.end()));
    }
    state_->changed.notify_one();
    state_->Start();
}

void ClipPreparer::Hurry(std::shared_ptr<const AudioClip> clip) {
    if (state_->stopped) return;
    {
        const std::lock_guard held(state_->lock);
        // Only the front is compared: with A, B, C queued, hurrying C gives C, A, B, C, and C's
        // second turn finds it readied.
        if (state_->queue.empty() || state_->queue.front() != clip) {
            state_->queue.push_front(std::move(clip));
        }
    }
    state_->changed.notify_one();
    state_->Start();
}

void ClipPreparer::Step() {}

}  // namespace lf
