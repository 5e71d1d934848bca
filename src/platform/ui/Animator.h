#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace lf {

enum class MotionKind {
    Pop,    // grows to `scale` and back, once
    Pulse,  // grows and shrinks `pulses` times
    Fade    // the object's graphic (or its renderer's material) goes from one alpha to another
};

struct AnimatorMotion {
    MotionKind kind = MotionKind::Pop;
    float duration = 0.3f;  // seconds of game time for the whole motion
    float scale = 1.2f;     // pop and pulse: peak over the rest scale
    int pulses = 2;
    float fromAlpha = 0;
    float toAlpha = 1;
};

// A small stand-in for keyframed animation: the scene maps state and trigger names to built-in
// motions of the object. It remembers the latest states played and triggers fired (the last 64 of
// each), so tests can ask.
class Animator final : public Behaviour {
  public:
    void AddState(std::string name, AnimatorMotion motion);
    void AddTrigger(std::string name, AnimatorMotion motion);

    // Starts the state's motion at once, replacing a running one. Unknown names are noted
    // and warned about.
    void Play(std::string_view state);
    void SetTrigger(std::string_view trigger);

    const std::vector<std::string>& playedStates() const { return playedStates_; }
    const std::vector<std::string>& firedTriggers() const { return firedTriggers_; }
    bool IsMoving() const { return moving_; }

    void Update() override;
    void OnDisable() override { Settle(); }

  private:
    struct Entry {
        std::string name;
        AnimatorMotion motion;
        bool trigger;
    };
    void Begin(std::string_view name, bool trigger);
    void Apply(float t);
    void SetAlpha(float alpha);
    void Settle();

    std::vector<Entry> entries_;
    std::vector<std::string> playedStates_;
    std::vector<std::string> firedTriggers_;
    AnimatorMotion current_;
    float elapsed_ = 0;
    Vec3 restScale_{1, 1, 1};
    bool moving_ = false;
};

}  // namespace lf
