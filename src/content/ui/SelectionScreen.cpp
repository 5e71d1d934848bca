#include "content/Palette.h"
#include "content/ui/Screens.h"
#include "content/ui/Widgets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIManager.h"

using namespace lf;
namespace pal = content::palette;

namespace content::ui {

void BuildSelectionScreen(Transform& canvas, UIManager& screens) {
    Image& backdrop = Panel("Backdrop", canvas, kCentre, {0, 0}, {0, 0}, pal::kPanel, true);
    backdrop.GetComponent<RectTransform>()->Stretch();
    Label("Heading", canvas, kTop, {0, -200}, {1000, 150}, "GARAGE", 120, pal::kGold);
    Label("Empty", canvas, kCentre, {0, 0}, {1000, 200}, "No cars on show yet.", 56, pal::kHint);
    Button& back =
        TextButton("Back", canvas, kBottom, {0, 200}, {420, 140}, "BACK", pal::kQuiet, 60);
    Label("Keys", back.transform(), kCentre, {0, -110}, {420, 50}, "ESCAPE", 36, pal::kHint);
    back.onClick.Add(screens, &UIManager::CloseCharacterSelectionScene);
    screens.characterSelectionUI = canvas.gameObject();
}

}  // namespace content::ui
