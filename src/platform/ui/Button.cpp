/*
 * Keeps a button's pressed and interactable state and shows it as a tint on its target graphic.
 * Changes of state end in RefreshTint, where disabled wins over pressed.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace lf {

void Button::Awake() {
    RefreshTint();
}

void Button::OnEnable() {
    appearedAt_ = Time::unscaledTime();
    RefreshTint();
}

bool Button::JustAppeared() const {
    return Time::unscaledTime() - appearedAt_ < kSettleSeconds;
}

void Button::OnDisable() {
    // A press doesn't outlast the button being hidden.
    pressed_ = false;
    RefreshTint();
}

void Button::SetInteractable(bool interactable) {
    interactable_ = interactable;
    if (!interactable) pressed_ = false;
    RefreshTint();
}

Graphic* Button::targetGraphic() const {
    // Found late, so the image may be added after the button.
    if (!targetChosen_) return GetComponent<Graphic>();
    return targetGraphic_.get();
}

void Button::SetTargetGraphic(Graphic* graphic) {
    // The old graphic would otherwise keep the tint of the last state.
    if (Graphic* old = targetGraphic()) old->SetTint(kWhite);
    targetGraphic_ = graphic;
    // Marks even a null choice as made, so the object's own graphic is no longer used instead.
    targetChosen_ = true;
    RefreshTint();
}

void Button::Click() {
    if (IsInteractive()) onClick.Raise();
}

void Button::SetPressed(bool pressed) {
    pressed_ = pressed && IsInteractive();
    RefreshTint();
}

void Button::RefreshTint() {
    Graphic* graphic = targetGraphic();
    if (!graphic) return;
    if (!interactable_) {
        graphic->SetTint(colors.disabled);
    } else if (pressed_) {
        graphic->SetTint(colors.pressed);
    } else {
        graphic->SetTint(colors.normal);
    }
}

}  // namespace lf
