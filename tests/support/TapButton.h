#pragma once

#include <string_view>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "support/Harness.h"

namespace lf::testing {

// Taps the middle of the named interactive button on screen, as the mouse would, after waiting
// (as a person would) until it has settled; false when no such button is shown.
inline bool TapButton(Harness& harness, std::string_view name) {
    for (Button* button : World::Current().FindObjectsOfType<Button>(false)) {
        if (button->gameObject().name() != name || !button->IsInteractive()) continue;
        for (int frame = 0; frame < 30 && button->JustAppeared(); ++frame) harness.Frames(1);
        harness.platform().input().Tap(
            button->GetComponent<RectTransform>()->screenRect().center());
        harness.Frames(3);
        return true;
    }
    return false;
}

}  // namespace lf::testing
