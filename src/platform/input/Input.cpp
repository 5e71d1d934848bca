/*
 * Collects input events between frames and, once per frame in ReadFrame, turns them into the
 * touches, keys and pad buttons the game reads. Pushed events wait in queue_, and swipes wait in
 * scheduled_ until their frame comes. A finger, key or button that goes down or up is settled for
 * that frame; its later events stay queued for the next one, so a quick tap is still seen as a
 * press and then a release. touches_ and lastPositions_ run in parallel and must be changed
 * together.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cassert>

namespace lf {

Input::Input(Engine& engine) : engine_(engine) {
    assert(current_ == nullptr && "one input at a time");
    current_ = this;
    hook_ = engine_.AddHook(FrameStage::Input, [this] { ReadFrame(); });
}

// The hook captures this, so it has to go before the object does; the engine must therefore
// outlive the input.
Input::~Input() {
    engine_.RemoveHook(hook_);
    current_ = nullptr;
}

// The reference points into touches_, which the next ReadFrame may shift or shrink, so it should
// not be kept across frames.
const Touch& Input::GetTouch(int index) {
    assert(index >= 0 && index < touchCount());
    return current_->touches_[static_cast<std::size_t>(index)];
}

void Input::Push(const InputEvent& event) {
    queue_.push_back(event);
}

void Input::TouchDown(Vec2 position, int fingerId) {
    Push({InputEvent::Type::FingerDown, fingerId, position});
}
void Input::TouchMove(Vec2 position, int fingerId) {
    Push({InputEvent::Type::FingerMove, fingerId, position});
}
void Input::TouchUp(Vec2 position, int fingerId) {
    Push({InputEvent::Type::FingerUp, fingerId, position});
}
void Input::TouchCancel(int fingerId) {
    Push({InputEvent::Type::FingerCancel, fingerId});
}
void Input::KeyDown(Key key) {
    Push({InputEvent::Type::KeyDown, 0, {}, key});
}
void Input::KeyUp(Key key) {
    Push({InputEvent::Type::KeyUp, 0, {}, key});
}
// Key::Count merely fills the key's slot; Apply chooses the field to read by the event's type.
void Input::PadButtonDown(PadButton button) {
    Push({InputEvent::Type::PadButtonDown, 0, {}, Key::Count, button});
}
void Input::PadButtonUp(PadButton button) {
    Push({InputEvent::Type::PadButtonUp, 0, {}, Key::Count, button});
}

void Input::LoseFocus() {
    Push({InputEvent::Type::FocusLost});
}
void Input::GainFocus() {
    Push({InputEvent::Type::FocusGained});
}

// With framesRead_ at 10 and 2 frames, the finger goes down in frame 11, moves halfway in 12 and
// lifts in 13. With frames at 1 or less it goes down and lifts one frame later, with no move
// between.
void Input::Swipe(Vec2 from, Vec2 to, int frames, int fingerId) {
    const int steps = std::max(frames, 1);
    // A swipe of a finger still swiping follows it, where it would otherwise be swallowed.
    std::uint64_t first = framesRead_ + 1;
    for (const Scheduled& scheduled : scheduled_) {
        if (scheduled.event.fingerId == fingerId) first = std::max(first, scheduled.frame + 1);
    }
    scheduled_.push_back({first, {InputEvent::Type::FingerDown, fingerId, from}});
    for (int i = 1; i < steps; ++i) {
        const Vec2 along = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
        scheduled_.push_back({first + i, {InputEvent::Type::FingerMove, fingerId, along}});
    }
    scheduled_.push_back({first + steps, {InputEvent::Type::FingerUp, fingerId, to}});
}

// Whatever was held when the app went away would never see its release, so it ends here;
// a finger or key whose phase this frame is decided waits for the next frame.
bool Input::ApplyFocusLost() {
    // All or nothing: one finger settled this frame holds back the whole loss, and focusWaits_
    // then makes a following gain wait as well, keeping their order.
    for (const Touch& touch : touches_) {
        if (std::find(settled_.begin(), settled_.end(), touch.fingerId) != settled_.end()) {
            focusWaits_ = true;
        }
    }
    if (keys_.heldChangedThisFrame() || pad_.heldChangedThisFrame()) focusWaits_ = true;
    if (focusWaits_) return false;
    focusLost_ = true;
    for (Touch& touch : touches_) {
        touch.phase = TouchPhase::Canceled;
        settled_.push_back(touch.fingerId);
    }
    keys_.ReleaseAll();
    pad_.ReleaseAll();
    return true;
}

Touch* Input::Find(int fingerId) {
    for (Touch& touch : touches_) {
        if (touch.fingerId == fingerId) return &touch;
    }
    return nullptr;
}

void Input::ReadFrame() {
    ++framesRead_;
    // During a replay, live, left-over and scheduled events are all thrown away, so that the
    // replay alone drives the game.
    if (replay_) {
        queue_.clear();
        scheduled_.clear();
        replay_(queue_);
    }
    for (std::size_t i = 0; i < scheduled_.size();) {
        if (scheduled_[i].frame <= framesRead_) {
            queue_.push_back(scheduled_[i].event);
            scheduled_.erase(scheduled_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }

    // An ended touch has been visible for one full frame by now and can go. The others start as
    // Stationary, and their positions are saved before any event moves them.
    for (std::size_t i = 0; i < touches_.size();) {
        const TouchPhase phase = touches_[i].phase;
        if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
            touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
            lastPositions_.erase(lastPositions_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        touches_[i].phase = TouchPhase::Stationary;
        lastPositions_[i] = touches_[i].position;
        ++i;
    }
    settled_.clear();
    keys_.NewFrame();
    pad_.NewFrame();
    focusLost_ = false;
    focusGained_ = false;
    focusWaits_ = false;

    waiting_.clear();
    for (const InputEvent& event : queue_) {
        if (!Apply(event)) {
            waiting_.push_back(event);
        } else if (recorder_) {
            recorder_(event);
        }
    }
    // Events that must wait move to the front of the next frame's queue, ahead of anything pushed
    // later, so their order holds.
    queue_.swap(waiting_);

    // Taken after all events, so several moves in one frame add up to one delta. A new touch gets
    // zero, since its last position is its own.
    for (std::size_t i = 0; i < touches_.size(); ++i) {
        touches_[i].deltaPosition = touches_[i].position - lastPositions_[i];
    }
}

template <std::size_t N>
bool Input::Buttons<N>::Apply(std::size_t index, bool down) {
    if (index >= N) return true;
    // Must come before the held test. In a press, release, press within one frame, the second
    // press matches the held state and would be dropped, leaving only the release for the next
    // frame.
    if (settled[index]) return false;
    if (held[index] == down) return true;
    held[index] = down;
    (down ? pressed : released)[index] = true;
    settled[index] = true;
    return true;
}

// False means keep the event for the next frame. True means it is done with, even if it changed
// nothing, and so it reaches the recorder too.
bool Input::Apply(const InputEvent& event) {
    using Type = InputEvent::Type;
    if (event.type == Type::FocusLost) return ApplyFocusLost();
    if (event.type == Type::FocusGained) {
        if (focusWaits_) return false;  // after the loss that came before it
        focusGained_ = true;
        return true;
    }
    if (event.type == Type::KeyDown || event.type == Type::KeyUp) {
        return keys_.Apply(Index(event.key), event.type == Type::KeyDown);
    }
    if (event.type == Type::PadButtonDown || event.type == Type::PadButtonUp) {
        return pad_.Apply(Index(event.padButton), event.type == Type::PadButtonDown);
    }

    const bool settled =
        std::find(settled_.begin(), settled_.end(), event.fingerId) != settled_.end();
    if (settled) return false;
    Touch* touch = Find(event.fingerId);
    if (event.type == Type::FingerDown) {
        if (touch) return true;
        touches_.push_back({event.fingerId, event.position, {0, 0}, TouchPhase::Began});
        lastPositions_.push_back(event.position);
        settled_.push_back(event.fingerId);
        return true;
    }
    // Moves and lifts of a finger that is not down are dropped, such as those arriving after a
    // focus loss canceled its touch.
    if (!touch) return true;
    if (event.type == Type::FingerMove) {
        if (event.position != touch->position) touch->phase = TouchPhase::Moved;
        touch->position = event.position;
        return true;
    }
    // A cancel carries no position of its own, so the touch keeps its last one.
    if (event.type == Type::FingerUp) touch->position = event.position;
    touch->phase = event.type == Type::FingerUp ? TouchPhase::Ended : TouchPhase::Canceled;
    settled_.push_back(event.fingerId);
    return true;
}

}  // namespace lf
