#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/SceneContext.h"

namespace lf {
class GameObject;
}

// Opens panels with a pop in and closes them with a pop out. Each call runs its own two-leg
// animation and returns at once; nothing cancels an animation already running on the panel.
class UIMagic : public lf::Behaviour {
  public:
    static UIMagic* Instance() { return lf::FindSceneInstance<UIMagic>(); }

    // The scale an opening panel overshoots to.
    float popInScale = 1.2f;
    // The scale a closing panel shrinks to.
    float popOutScale = 0.8f;
    // Seconds of each leg of a pop.
    float popDuration = 0.2f;

    void Awake() override;

    // Activates the panel, then swells it from full size to popInScale and back.
    void Show(lf::GameObject& panel);
    // Shrinks the panel to popOutScale, then deactivates it at full size.
    void Hide(lf::GameObject& panel);
};
