/*
 * Builds the settings panel as a tree of objects under the canvas: a backdrop, then a card with
 * switches, the advert opt-out, links, a key list and a close button. BuildSettingsPanel divides
 * the card into six places first and then fills them, partly through the helpers above it. The
 * buttons call UIManager methods, except the advert button, which goes to AdManager itself. The
 * panel's root and both looks of each switch end up in UIManager fields.
 */
#include <string>

#include "ads/AdManager.h"
#include "content/Palette.h"
#include "content/ui/Screens.h"
#include "content/ui/Widgets.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/Preferences.h"
#include "platform/system/Application.h"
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
    "ESCAPE   close an advert or panel, pause, quit\n";
constexpr const char* kWindowKeys = "F11   full screen      F12   screenshot\n";
constexpr const char* kPadKeys = "PAD   D-PAD, A press, B back, X fire";

// Only the keys that reach the game where it runs.
std::string KeyList() {
    // The first operand has to be a std::string, since two C strings cannot be added. The first
    // two parts end in a newline and the last does not, so the text has ten lines with the window
    // keys and nine without, and no blank line either way.
    return std::string(kKeys) + (Application::hasWindowKeys() ? kWindowKeys : "") + kPadKeys;
}

constexpr const char* kRemoved = "ADVERTS REMOVED";

struct Switch {
    GameObject& on;
    GameObject& off;
};

// A row with its name and a switch drawn in two looks, one shown at a time.
Switch SwitchRow(const char* name, Transform& panel, const Place& row, UIManager& screens,
                 void (UIManager::*toggle)()) {
    const auto [caption, state] = Row(row, {460, 260}, 40);
    Text& label = Label(name, panel, caption, name, 52);
    label.alignment = TextAlign::MiddleLeft;
    // Both looks take the same place and call the same handler, so a press does the same thing
    // whichever is showing. Neither is hidden here: the caller gets both objects and hands them to
    // the UIManager.
    Button& on = TextButton("On", panel, state, "ON", pal::kSwitchOn, 56);
    Button& off = TextButton("Off", panel, state, "OFF", pal::kSwitchOff, 56);
    on.onClick.Add(screens, toggle);
    off.onClick.Add(screens, toggle);
    return {on.gameObject(), off.gameObject()};
}

// A phone's purchase would stand behind it; the choice is read at the next start.
void RemoveAdvertsRow(Transform& panel, const Place& row) {
    const auto [button, note] = Column(row, {110, 60}, 10);
    Button& remove = TextButton("RemoveAdsButton", panel, Centred(button, {620, 110}),
                                "REMOVE ADVERTS", pal::kQuiet, 48);
    const Ref<Text> label = LabelOf(remove);
    // The presence of the key is enough; its value is not read.
    if (Preferences::HasKey(AdManager::DO_NOT_SHOW_ADS)) label->text = kRemoved;
    // The label is held as a Ref and tested before use, because the handler runs after this
    // function has returned. With no AdManager the press ends early and the caption stays as it
    // was.
    remove.onClick.Add([label] {
        AdManager* ads = AdManager::Instance();
        if (!ads) return;
        ads->RemoveAdsAll();
        if (label) label->text = kRemoved;
    });
    Label("RemoveAdsNote", panel, note,
          "Takes effect at the next start; revivals keep their adverts", 30, pal::kHint);
}

}  // namespace

void BuildSettingsPanel(Transform& canvas, UIManager& screens) {
    RectTransform& settings = FullGroup("Settings", canvas);
    Dimmer(settings.transform());
    Image& card = Panel("Card", settings.transform(), Centred({940, 1520}), pal::kPanel, true);
    Transform& panel = card.transform();
    Heading(panel, "SETTINGS");
    // The six heights add up to 1080 and the five gaps of 32 to 160, which fills the 1240 exactly.
    // A taller row must take its height from another row or from the gaps, and the names must stay
    // in the order of the heights.
    const auto [soundRow, musicRow, smoothRow, advertsRow, linksRow, keysRow] =
        Column(Centred({880, 1240}), {110, 110, 110, 180, 100, 470}, 32);
    const Switch sound = SwitchRow("SOUND", panel, soundRow, screens, &UIManager::ToggleSound);
    const Switch music = SwitchRow("MUSIC", panel, musicRow, screens, &UIManager::ToggleMusic);
    const Switch smooth =
        SwitchRow("SMOOTH MOTION", panel, smoothRow, screens, &UIManager::ToggleSmoothMotion);
    RemoveAdvertsRow(panel, advertsRow);
    const auto [rate, facebook, twitter] = Row(linksRow, {270, 270, 270}, 20);
    const auto link = [&](const char* name, const Place& place, const char* label,
                          void (UIManager::*handler)()) {
        TextButton(name, panel, place, label, pal::kAction, 44).onClick.Add(screens, handler);
    };
    link("RateButton", rate, "RATE", &UIManager::RateApp);
    link("FacebookButton", facebook, "FACEBOOK", &UIManager::OpenFacebookPage);
    link("TwitterButton", twitter, "TWITTER", &UIManager::OpenTwitterPage);
    Text& keys = Label("Keys", panel, Centred(keysRow, {820, 470}), KeyList(), 38, pal::kHint);
    keys.alignment = TextAlign::MiddleLeft;
    CloseButton(panel).onClick.Add(screens, &UIManager::HideSettingsUI);
    screens.settingsUI = settings.gameObject();
    screens.soundOnBtn = sound.on;
    screens.soundOffBtn = sound.off;
    screens.musicOnBtn = music.on;
    screens.musicOffBtn = music.off;
    screens.smoothMotionOnBtn = smooth.on;
    screens.smoothMotionOffBtn = smooth.off;
}

}  // namespace content::ui
