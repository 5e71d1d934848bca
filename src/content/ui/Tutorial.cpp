#include "content/Palette.h"
#include "content/ui/Screens.h"
#include "content/ui/Widgets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UIManager.h"

using namespace lf;
namespace pal = content::palette;

namespace content::ui {

namespace {

// One page of the tutorial: what to do, the keys that do it, and the button that goes on.
GameObject& Page(const char* name, Transform& parent, const char* what, const char* keys,
                 const char* next, UIManager& screens, void (UIManager::*onNext)()) {
    RectTransform& page = FullGroup(name, parent);
    Label("What", page.transform(), kCentre, {0, 80}, {860, 220}, what, 62);
    Label("Keys", page.transform(), kCentre, {0, -70}, {860, 120}, keys, 40, pal::kHint);
    Button& button =
        TextButton("Next", page.transform(), kCentre, {0, -250}, {400, 130}, next, pal::kPlay, 56);
    button.onClick.Add(screens, onNext);
    return page.gameObject();
}

}  // namespace

// Shown over the start screen on the first launch; it takes the taps until it is closed.
void BuildTutorial(Transform& canvas, UIManager& screens) {
    RectTransform& tutorial = FullGroup("Tutorial", canvas);
    Dimmer(tutorial.transform());
    Image& card =
        Panel("Card", tutorial.transform(), kCentre, {0, 0}, {940, 760}, pal::kPanel, true);
    Label("Heading", card.transform(), kTop, {0, -90}, {900, 110}, "HOW TO DRIVE", 76, pal::kGold);
    screens.swipeLR =
        Page("SwipeLeftRight", card.transform(), "Swipe LEFT or RIGHT\nto change lane",
             "Keys: LEFT / RIGHT or A / D", "NEXT", screens, &UIManager::ShowSwipeup);
    screens.swipeUp =
        Page("SwipeUp", card.transform(), "Swipe UP for a boost\nat full speed",
             "Keys: UP or W.  SPACE fires a rocket.", "GOT IT", screens, &UIManager::HideTutorial);
    screens.tutorial = tutorial.gameObject();
}

}  // namespace content::ui
