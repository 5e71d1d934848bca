#include "ui/UIMagic.h"

#include "platform/core/CreationRules.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"

using namespace lf;

void UIMagic::Awake() {
    TakeInstance(lf::SceneInstance<UIMagic>(), *this);
}

void UIMagic::Show(GameObject& panel) {
    panel.SetActive(true);
    auto* rect = panel.GetComponent<RectTransform>();
    if (!rect) {
        Debug::LogError("UIMagic.Show: Panel has no RectTransform!");
        return;
    }
    // A pop out cut short may have left it smaller.
    rect->transform().SetLocalScale(Vec3(1));
    const Ref<RectTransform> target = rect;
    const float duration = popDuration;
    // Panels open and close on real time, so they move in a paused run too.
    Tween::ScaleUniform(*rect, popInScale, duration)
        .SetEase(Ease::OutQuad)
        .UseRealTime(true)
        .OnComplete([target, duration] {
            if (target) {
                Tween::ScaleUniform(*target, 1, duration).SetEase(Ease::InQuad).UseRealTime(true);
            }
        });
}

void UIMagic::Hide(GameObject& panel) {
    auto* rect = panel.GetComponent<RectTransform>();
    if (!rect) {
        Debug::LogError("UIMagic.Hide: Panel has no RectTransform!");
        return;
    }
    rect->transform().SetLocalScale(Vec3(1));
    const Ref<RectTransform> target = rect;
    Tween::ScaleUniform(*rect, popOutScale, popDuration)
        .SetEase(Ease::InQuad)
        .UseRealTime(true)
        .OnComplete([target] {
            if (!target) return;
            // Full size again, ready for the next Show.
            target->transform().SetLocalScale(Vec3(1));
            target->gameObject().SetActive(false);
        });
}
