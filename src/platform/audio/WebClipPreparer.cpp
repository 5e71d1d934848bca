#include <deque>

#include "platform/audio/ClipPreparer.h"

namespace lf {

struct ClipPreparer::State {
    Prepare prepare;
    std::deque<std::shared_ptr<const AudioClip>> queue;
};

ClipPreparer::ClipPreparer(Prepare prepare) : state_(std::make_unique<State>()) {
    state_->prepare = std::move(prepare);
}

ClipPreparer::~ClipPreparer() = default;

void ClipPreparer::Add(std::vector<std::shared_ptr<const AudioClip>> clips) {
    state_->queue.insert(state_->queue.end(), std::make_move_iterator(clips.begin()),
                         std::make_move_iterator(clips.end()));
}

void ClipPreparer::Hurry(std::shared_ptr<const AudioClip> clip) {
    if (state_->queue.empty() || state_->queue.front() != clip) {
        state_->queue.push_front(std::move(clip));
    }
}

void ClipPreparer::Stop() {
    state_->queue.clear();
}

void ClipPreparer::Step() {
    if (state_->queue.empty()) return;
    const std::shared_ptr<const AudioClip> clip = std::move(state_->queue.front());
    state_->queue.pop_front();
    state_->prepare(*clip);
}

}  // namespace lf
