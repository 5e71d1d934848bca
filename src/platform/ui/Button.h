#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"

namespace lf {

// Tints that a button lays over its target graphic in each state.
struct ButtonColors {
    Color normal = kWhite;
    Color pressed{0.784f, 0.784f, 0.784f, 1};
    Color disabled{0.784f, 0.784f, 0.784f, 0.5f};
};

// A clickable widget. A touch that begins and ends on it clicks it (see PointerRouter); the
// click runs the listeners in the order they were added.
class Button final : public Component {
  public:
    // A pointer that comes down on a button shown less than this long ago presses nothing: it
    // was meant for whatever stood there before.
    static constexpr double kSettleSeconds = 0.3;

    Event<> onClick;
    ButtonColors colors;
    // The focus of the keys and pads may land on it.
    bool navigable = true;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // The graphic that shows the state; the object's own graphic unless set.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    // Takes clicks: interactable, enabled and on an active object.
    bool IsInteractive() const { return interactable_ && isActiveAndEnabled(); }

    // A click as a touch would give it: nothing unless interactive.
    void Click();
    // Held down by a pointer, or let go.
    void SetPressed(bool pressed);

    // Shown less than kSettleSeconds ago (real time).
    bool JustAppeared() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void RefreshTint();

    Ref<Graphic> targetGraphic_;
    bool targetChosen_ = false;
    bool interactable_ = true;
    bool pressed_ = false;
    double appearedAt_ = 0;
};

}  // namespace lf
