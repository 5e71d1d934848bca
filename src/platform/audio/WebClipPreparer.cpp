#include <deque>

#include "platform/audio/ClipPreparer.h"

namespace lf {

// A page has no thread beside its frames, and readying a song takes several frames' time: the
// clips handed over ahead are readied at once, while the game sets up its first picture, so no
// frame of play waits for one. A clip first met in a play is readied in the next Step.
struct ClipPreparer::State {
    Prepare prepare;
    std::deque<std::shared_ptr<const AudioClip>> queue;
    bool stopped = false;
};

ClipPreparer::ClipPreparer(Prepare prepare) : state_(std::make_unique<State>()) {
    state_->prepare = std::move(prepare);
}

ClipPreparer::~ClipPreparer() = default;

void ClipPreparer::Add(std::vector<std::shared_ptr<const AudioClip>> clips) {
    if (state_->stopped) return;
    for (const std::shared_ptr<const AudioClip>& clip : clips) state_->prepare(*clip);
}

void ClipPreparer::Hurry(std::shared_ptr<const AudioClip> clip) {
    if (state_->stopped) return;
    if (state_->queue.empty() || state_->queue.front() != clip) {
        state_->queue.push_front(std::move(clip));
    }
}

void ClipPreparer::Stop() {
    state_->queue.clear();
    state_->stopped = true;
}

void ClipPreparer::Step() {
    if (state_->queue.empty()) return;
    const std::shared_ptr<const AudioClip> clip = std::move(state_->queue.front());
    state_->queue.pop_front();
    state_->prepare(*clip);
}

}  // namespace lf
