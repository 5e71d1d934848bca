#include "ads/AdManager.h"
#include "content/Palette.h"
#include "content/ui/Screens.h"
#include "content/ui/Widgets.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UIManager.h"

using namespace lf;
namespace pal = content::palette;

namespace content::ui {

namespace {

constexpr const char* kKeys =
    "KEYS\n"
    "LEFT / RIGHT or A / D   change lane\n"
    "UP or W   boost\n"
    "SPACE   fire a rocket\n"
    "ARROWS   move between the buttons\n"
    "ENTER or SPACE   press the framed button\n"
    "P or PAD START   pause, resume\n"
    "ESCAPE   close an advert or panel, pause, quit\n"
    "F11   full screen      F12   screenshot\n"
    "PAD   D-PAD, A press, B back, X fire";

constexpr const char* kRemoved = "ADVERTS REMOVED";

struct Switch {
    GameObject& on;
    GameObject& off;
};

// A row with its name and a switch drawn in two looks, one shown at a time.
Switch SwitchRow(const char* name, Transform& panel, float y, UIManager& screens,
                 void (UIManager::*toggle)()) {
    Text& label = Label(name, panel, {kCentre, {-170, y}, {420, 120}}, name, 60);
    label.alignment = TextAlign::MiddleLeft;
    Button& on = TextButton("On", panel, {kCentre, {230, y}, {300, 120}}, "ON", pal::kSwitchOn, 56);
    Button& off =
        TextButton("Off", panel, {kCentre, {230, y}, {300, 120}}, "OFF", pal::kSwitchOff, 56);
    on.onClick.Add(screens, toggle);
    off.onClick.Add(screens, toggle);
    return {on.gameObject(), off.gameObject()};
}

// A phone's purchase would stand behind it; the choice is read at the next start.
void RemoveAdvertsRow(Transform& panel, float y) {
    Button& remove = TextButton("RemoveAdsButton", panel, {kCentre, {0, y}, {620, 110}},
                                "REMOVE ADVERTS", pal::kQuiet, 48);
    const Ref<Text> label = remove.transform().Find("Label")->gameObject().GetComponent<Text>();
    if (Preferences::HasKey(AdManager::DO_NOT_SHOW_ADS)) label->text = kRemoved;
    remove.onClick.Add([label] {
        AdManager* ads = AdManager::Instance();
        if (!ads) return;
        ads->RemoveAdsAll();
        if (label) label->text = kRemoved;
    });
    Label("RemoveAdsNote", panel, {kCentre, {0, y - 95}, {880, 60}},
          "Takes effect at the next start; revivals keep their adverts", 30, pal::kHint);
}

}  // namespace

void BuildSettingsPanel(Transform& canvas, UIManager& screens) {
    RectTransform& settings = FullGroup("Settings", canvas);
    Dimmer(settings.transform());
    Image& card =
        Panel("Card", settings.transform(), {kCentre, {0, 0}, {940, 1520}}, pal::kPanel, true);
    Transform& panel = card.transform();
    Label("Heading", panel, {kTop, {0, -90}, {900, 110}}, "SETTINGS", 80, pal::kGold);
    const Switch sound = SwitchRow("SOUND", panel, 480, screens, &UIManager::ToggleSound);
    const Switch music = SwitchRow("MUSIC", panel, 330, screens, &UIManager::ToggleMusic);
    RemoveAdvertsRow(panel, 185);
    const auto link = [&](const char* name, float x, const char* label,
                          void (UIManager::*handler)()) {
        TextButton(name, panel, {kCentre, {x, -20}, {270, 100}}, label, pal::kAction, 44)
            .onClick.Add(screens, handler);
    };
    link("RateButton", -290, "RATE", &UIManager::RateApp);
    link("FacebookButton", 0, "FACEBOOK", &UIManager::OpenFacebookPage);
    link("TwitterButton", 290, "TWITTER", &UIManager::OpenTwitterPage);
    Text& keys = Label("Keys", panel, {kCentre, {0, -305}, {820, 470}}, kKeys, 38, pal::kHint);
    keys.alignment = TextAlign::MiddleLeft;
    Button& close =
        TextButton("Close", panel, {kBottom, {0, 120}, {400, 130}}, "CLOSE", pal::kQuiet, 56);
    close.onClick.Add(screens, &UIManager::HideSettingsUI);
    screens.settingsUI = settings.gameObject();
    screens.soundOnBtn = sound.on;
    screens.soundOffBtn = sound.off;
    screens.musicOnBtn = music.on;
    screens.musicOffBtn = music.off;
}

}  // namespace content::ui
