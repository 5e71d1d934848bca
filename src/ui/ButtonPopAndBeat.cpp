#include "ui/ButtonPopAndBeat.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

using namespace lf;

void ButtonPopAndBeat::Awake() {
    button = GetComponent<Button>();
    rect = GetComponent<RectTransform>();
    if (!button || !rect) {
        Debug::LogError(
            "ButtonPopAndBeat requires a Button and RectTransform on the same GameObject!");
        SetEnabled(false);
        return;
    }
    button->onClick.Add(*this, &ButtonPopAndBeat::OnClickPop);
}

void ButtonPopAndBeat::StartHeartBeat() {
    if (!rect) return;
    beatTween = Tween::ScaleUniform(*rect, beatScale, beatDuration)
                    .SetLoops(-1, TweenLoop::Yoyo)
                    .SetEase(Ease::InOutSine);
}

void ButtonPopAndBeat::StopHeartBeat() {
    if (beatTween.IsActive()) beatTween.Kill();
    if (rect) rect->transform().SetLocalScale(Vec3(1));
}

void ButtonPopAndBeat::OnClickPop() {
    if (!rect) return;
    // A click during a pop starts it afresh instead of running a second one beside it.
    popTween.Kill();
    StopHeartBeat();
    const Ref<ButtonPopAndBeat> self = this;
    popTween =
        Tween::ScaleUniform(*rect, popScale, popDuration).SetEase(Ease::OutQuad).OnComplete([self] {
            if (self) self->PopBack();
        });
}

void ButtonPopAndBeat::PopBack() {
    if (!rect) return;
    const Ref<ButtonPopAndBeat> self = this;
    popTween = Tween::ScaleUniform(*rect, 1, popDuration).SetEase(Ease::InQuad).OnComplete([self] {
        if (self) self->ResumeBeatAfterPop();
    });
}

void ButtonPopAndBeat::ResumeBeatAfterPop() {
    // Disabled during the pop: stay at rest. Re-enabled during it: that beat started mid-pop,
    // so it is replaced by one from full size rather than left running beside it.
    if (!isActiveAndEnabled()) return;
    if (beatTween.IsActive()) beatTween.Kill();
    StartHeartBeat();
}
