/*
 * Plays short built-in motions on the object, chosen by name. Play and SetTrigger note the name
 * and pass it to Begin, which finds the motion and starts it at 0. Update then advances it on game
 * time, and Apply turns progress from 0 to 1 into a scale or an alpha. The scale is worked out
 * from the rest scale taken at the start, not from the last frame's.
 */
#include "platform/ui/Animator.h"

#include <cmath>

#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Graphic.h"

namespace lf {

void Animator::AddState(std::string name, AnimatorMotion motion) {
    entries_.push_back({std::move(name), motion, false});
}

void Animator::AddTrigger(std::string name, AnimatorMotion motion) {
    entries_.push_back({std::move(name), motion, true});
}

namespace {

// A long run plays a state every point: the history keeps only the latest, so it stays small.
constexpr std::size_t kHistoryLength = 64;

void Remember(std::vector<std::string>& history, std::string_view name) {
    if (history.size() == kHistoryLength) history.erase(history.begin());
    history.emplace_back(name);
}

}  // namespace

void Animator::Play(std::string_view state) {
    Remember(playedStates_, state);
    Begin(state, false);
}

void Animator::SetTrigger(std::string_view trigger) {
    Remember(firedTriggers_, trigger);
    Begin(trigger, true);
}

void Animator::Begin(std::string_view name, bool trigger) {
    const Entry* found = nullptr;
    for (const Entry& entry : entries_) {
        // The search runs to the end, so of two entries with the same name and sort the later one
        // wins. A state and a trigger may share a name.
        if (entry.trigger == trigger && entry.name == name) found = &entry;
    }
    if (!found) {
        Debug::LogWarning(Format("Animator on {0}: no {1} named \"{2}\"", gameObject().name(),
                                 trigger ? "trigger" : "state", name));
        return;
    }
    if (!isActiveAndEnabled()) return;
    // While a motion runs, the present scale may be swollen. Taken as the rest scale at a peak of
    // 1.2, it would let the next pop reach 1.44.
    if (!moving_) restScale_ = transform().localScale();
    current_ = found->motion;
    elapsed_ = 0;
    moving_ = true;
    Apply(0);
}

void Animator::Update() {
    if (!moving_) return;
    elapsed_ += Time::deltaTime();
    // A zero duration ends here, so the division below never sees it.
    if (elapsed_ >= current_.duration) {
        Apply(1);
        moving_ = false;
        return;
    }
    Apply(elapsed_ / current_.duration);
}

void Animator::Apply(float t) {
    switch (current_.kind) {
        case MotionKind::Pop:
            transform().SetLocalScale(restScale_ * (1 + (current_.scale - 1) * std::sin(kPi * t)));
            break;
        case MotionKind::Pulse: {
            // With 2 pulses the peaks fall at t 0.25 and 0.75, and the scale is back at rest at 0,
            // 0.5 and 1.
            const float wave = std::abs(std::sin(kPi * static_cast<float>(current_.pulses) * t));
            transform().SetLocalScale(restScale_ * (1 + (current_.scale - 1) * wave));
            break;
        }
        case MotionKind::Fade:
            SetAlpha(Lerp(current_.fromAlpha, current_.toAlpha, t));
            break;
    }
}

void Animator::SetAlpha(float alpha) {
    if (Graphic* graphic = GetComponent<Graphic>()) {
        graphic->color.w = alpha;
    } else if (MeshRenderer* renderer = GetComponent<MeshRenderer>()) {
        renderer->material()->color.w = alpha;
    }
}

// Jumps to the end of the motion, so an object disabled halfway through a pop isn't left enlarged.
void Animator::Settle() {
    if (!moving_) return;
    Apply(1);
    moving_ = false;
}

}  // namespace lf
