#include "content/Palette.h"
#include "content/Tuning.h"
#include "content/ui/Screens.h"
#include "content/ui/Widgets.h"
#include "platform/core/Format.h"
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

struct PageText {
    const char* heading;
    std::string what;
    const char* more;  // the keys, or what comes of it
    const char* next;
};

// One page of the tutorial: what to do, the keys that do it or what it brings, and the button
// that goes on.
GameObject& Page(const char* name, Transform& parent, const PageText& text, UIManager& screens,
                 void (UIManager::*onNext)()) {
    RectTransform& page = FullGroup(name, parent);
    Heading(page.transform(), text.heading, 76);
    const auto [what, more, next] = Column({kCentre, {0, -70}, {860, 520}}, {200, 170, 130}, 10);
    Label("What", page.transform(), what, text.what, 62);
    Label("More", page.transform(), more, text.more, 40, pal::kHint);
    Button& button =
        TextButton("Next", page.transform(), Centred(next, {400, 130}), text.next, pal::kPlay, 56);
    button.onClick.Add(screens, onNext);
    return page.gameObject();
}

}  // namespace

// Shown over the start screen on the first launch; it takes the taps until it is closed. Every
// control, then what the rockets, coins and cards are for.
void BuildTutorial(Transform& canvas, UIManager& screens) {
    RectTransform& tutorial = FullGroup("Tutorial", canvas);
    Dimmer(tutorial.transform());
    Transform& card =
        Panel("Card", tutorial.transform(), Centred({940, 800}), pal::kPanel, true).transform();
    screens.swipeLR = Page("SwipeLeftRight", card,
                           {"HOW TO DRIVE", "Swipe LEFT or RIGHT\nto change lane",
                            "Keys: LEFT / RIGHT or A / D", "NEXT"},
                           screens, &UIManager::ShowSwipeup);
    screens.swipeUp = Page("SwipeUp", card,
                           {"HOW TO DRIVE", "Swipe UP for a boost\nat full speed",
                            "Keys: UP or W.  P or ESCAPE pauses.", "NEXT"},
                           screens, &UIManager::ShowRocketsPage);
    screens.rocketsPage =
        Page("Rockets", card,
             {"ROCKETS", "Drive into a rocket,\nthen tap FIRE",
              "or press SPACE: it blows up what is\nahead of you, for 5 coins.", "NEXT"},
             screens, &UIManager::ShowCardsPage);
    screens.cardsPage =
        Page("Cards", card,
             {"COINS AND CARDS",
              Format("Every {0} points, drive\nthe next car", tuning::kPointsPerBoosterFill),
              "Each car you reach earns cards. Drive\nthrough the coins: coins and cards\nbuy "
              "the cars in CARS.",
              "GOT IT"},
             screens, &UIManager::HideTutorial);
    screens.tutorial = tutorial.gameObject();
}

}  // namespace content::ui
