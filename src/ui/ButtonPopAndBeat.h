#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"

namespace lf {
class Button;
class RectTransform;
}  // namespace lf

// Makes its button beat gently while enabled, and pop when clicked; the beat resumes after
// the pop.
class ButtonPopAndBeat : public lf::Behaviour {
  public:
    // Both are found on the same object when it is created.
    lf::Ref<lf::Button> button;
    lf::Ref<lf::RectTransform> rect;
    // The scale at the top of a beat, and the seconds of one leg (up or down).
    float beatScale = 1.1f;
    float beatDuration = 0.5f;
    // The scale at the top of a click pop, and the seconds of each of its two legs.
    float popScale = 1.3f;
    float popDuration = 0.2f;
    // The running beat loop.
    lf::Tween beatTween;

    void Awake() override;
    void OnEnable() override { StartHeartBeat(); }
    void OnDisable() override { StopHeartBeat(); }

    void StartHeartBeat();
    // Kills the beat and leaves the button at full size; a pop under way runs on.
    void StopHeartBeat();
    void OnClickPop();

  private:
    void PopBack();
    void ResumeBeatAfterPop();

    // The leg of the pop that is running, so a second click restarts the pop.
    lf::Tween popTween;
};
