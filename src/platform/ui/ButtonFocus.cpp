/*
 * Moves a focus between the buttons under a root, for keys and pads, and draws a pulsing frame
 * round the focused one. SetScope collects the buttons that can take the focus and picks one; Move
 * and Press then act on that choice, and LateUpdate places the frame. Move reads the buttons and
 * places as they stood at the last SetScope, so that has to be called again after the buttons
 * change. A first key press while the frame is hidden only brings it into sight.
 */
#include "platform/ui/ButtonFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/DesktopInput.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace lf {

namespace {

// Ahead counts centre to centre; aside counts edge to edge, and a little centre to centre so
// that of two buttons in line the one more in line wins.
constexpr float kAsideWeight = 2;
constexpr float kCentreAsideWeight = 0.5f;
constexpr float kPulseSeconds = 1.2f;
constexpr float kPulseLow = 0.7f;

// The gap between two intervals, 0 when they overlap.
float Gap(float lowA, float highA, float lowB, float highB) {
    return std::max({lowB - highA, lowA - highB, 0.0f});
}

}  // namespace

// Returns the index of the best candidate, or -1 when none lies that way. Going right from a 100
// by 40 button at (0, 0), one of the same size at (150, 0) scores 150. One at (120, 60) is 120
// ahead, 20 off by its edges and 60 by its centres, so it scores 120 + 40 + 30 = 190 and loses.
int NearestInDirection(const Rect& from, std::span<const Rect> candidates,
                       FocusDirection direction) {
    const bool horizontal = direction == FocusDirection::Left || direction == FocusDirection::Right;
    // Up counts as positive, since y grows upwards here.
    const float sign =
        direction == FocusDirection::Right || direction == FocusDirection::Up ? 1.0f : -1.0f;
    const int along = horizontal ? 0 : 1;
    const int aside = 1 - along;
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const Rect& to = candidates[i];
        const float ahead = sign * (to.center()[along] - from.center()[along]);
        const float off = Gap(from.min[aside], from.max()[aside], to.min[aside], to.max()[aside]);
        // The focused button is itself among the candidates and drops out with 0 ahead. So does
        // whatever lies further aside than ahead.
        if (ahead <= 0 || off > ahead) continue;
        const float centreOff = std::abs(to.center()[aside] - from.center()[aside]);
        const float score = ahead + kAsideWeight * off + kCentreAsideWeight * centreOff;
        if (score < bestScore) {
            bestScore = score;
            best = static_cast<int>(i);
        }
    }
    return best;
}

bool ButtonFocus::CanFocus(const Button& button) {
    if (!button.navigable || !button.IsInteractive()) return false;
    const RectTransform* rect = button.GetComponent<RectTransform>();
    if (!rect) return false;
    const Rect place = rect->screenRect();
    const Rect screen{{0, 0},
                      {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}};
    // A button that is partly in view counts, but one that only touches the screen's edge does
    // not.
    const bool onScreen = place.max().x > screen.min.x && place.max().y > screen.min.y &&
                          place.min.x < screen.max().x && place.min.y < screen.max().y;
    return place.size.x > 0 && place.size.y > 0 && onScreen;
}

ButtonFocus::Ring ButtonFocus::MakeRing(const char* name, Transform& parent) {
    Ring ring;
    RectTransform& rect = GameObject::Create(name, parent).AddComponent<RectTransform>();
    // Anchored by its lower left corner, so Place can set the position and size straight from a
    // rectangle.
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    ring.rect = rect;
    // Top, bottom, left, right: each edge lies just outside the ring's rectangle.
    struct Edge {
        Vec2 anchorMin, anchorMax, pivot;
    };
    // Place relies on this order, with the two horizontal edges first.
    constexpr Edge kEdges[] = {{{0, 1}, {1, 1}, {0.5f, 0}},
                               {{0, 0}, {1, 0}, {0.5f, 1}},
                               {{0, 0}, {0, 1}, {1, 0.5f}},
                               {{1, 0}, {1, 1}, {0, 0.5f}}};
    for (std::size_t i = 0; i < ring.edges.size(); ++i) {
        RectTransform& edge =
            GameObject::Create("Edge", rect.transform()).AddComponent<RectTransform>();
        edge.anchorMin = kEdges[i].anchorMin;
        edge.anchorMax = kEdges[i].anchorMax;
        edge.pivot = kEdges[i].pivot;
        Image& image = edge.gameObject().AddComponent<Image>();
        // The frame must not catch touches meant for the button beneath.
        image.raycastTarget = false;
        ring.edges[i] = image;
    }
    return ring;
}

void ButtonFocus::Awake() {
    GameObject& frame = GameObject::Create("FocusFrame", transform());
    frame.AddComponent<RectTransform>().Stretch();
    frame_ = frame;
    // The dark ring under the bright one keeps the frame in sight on light and dark alike.
    outline_ = MakeRing("Outline", frame.transform());
    ring_ = MakeRing("Ring", frame.transform());
    frame.SetActive(false);
}

void ButtonFocus::Collect(const Transform& parent) {
    for (const Transform* child : parent.children()) {
        const GameObject& object = child->gameObject();
        // An inactive object hides its whole branch, so its children are not searched either.
        if (!object.activeInHierarchy()) continue;
        if (Button* button = object.GetComponent<Button>(); button && CanFocus(*button)) {
            candidates_.push_back(button);
            // Filled in step with candidates_, so one index serves both. CanFocus has made sure
            // that the RectTransform exists.
            places_.push_back(button->GetComponent<RectTransform>()->screenRect());
        }
        Collect(*child);
    }
}

void ButtonFocus::Collect() {
    candidates_.clear();
    places_.clear();
    if (Transform* root = root_.get(); root && root->gameObject().activeInHierarchy()) {
        Collect(*root);
    }
}

bool ButtonFocus::IsCandidate(const Button* button) const {
    return button && std::find(candidates_.begin(), candidates_.end(), button) != candidates_.end();
}

Button* ButtonFocus::Nearest(const Rect& place) {
    Button* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < candidates_.size(); ++i) {
        const Vec2 apart = places_[i].center() - place.center();
        // The squared distance orders the buttons just as well and saves the root.
        const float distance = apart.x * apart.x + apart.y * apart.y;
        if (distance < best) {
            best = distance;
            nearest = candidates_[i];
        }
    }
    return nearest;
}

void ButtonFocus::SetScope(Transform* root, Button* preferred) {
    if (root != root_.get()) {
        // Whatever was framed before, the part that opens starts on its main action, in sight.
        root_ = root;
        focused_ = nullptr;
        // A place from the old part would otherwise outrank the preferred button below.
        lastPlace_.reset();
        shown_ = true;
    }
    Collect();
    // A focus that is still valid stays put. If its button is gone, the focus passes to the one
    // nearest its last place; the preferred button, and then the first found, serve only when
    // there is no such place.
    if (IsCandidate(focused_.get())) return;
    if (lastPlace_) {
        focused_ = Nearest(*lastPlace_);
    } else if (IsCandidate(preferred)) {
        focused_ = preferred;
    } else {
        focused_ = candidates_.empty() ? nullptr : candidates_.front();
    }
}

void ButtonFocus::Move(FocusDirection direction) {
    Button* focused = focused_.get();
    if (!shown_ || !focused) {
        shown_ = true;
        return;
    }
    const Rect from = focused->GetComponent<RectTransform>()->screenRect();
    const int next = NearestInDirection(from, places_, direction);
    // With nothing that way, the focus stays where it is.
    if (next >= 0) focused_ = candidates_[static_cast<std::size_t>(next)];
}

bool ButtonFocus::Press() {
    // A key never presses a button the player cannot see framed: the first one shows it.
    if (!shown_) {
        shown_ = true;
        return false;
    }
    Button* focused = focused_.get();
    // The button may have stopped taking clicks since it was collected, and the result must say
    // whether a click really happened.
    if (!focused || !focused->IsInteractive()) return false;
    focused->Click();
    return true;
}

void ButtonFocus::Update() {
    if (!Input::Exists()) return;
    for (const Touch& touch : Input::touches()) {
        // A finger's touch hides the frame, while the finger number that stands for the keys
        // leaves it shown.
        if (touch.phase == TouchPhase::Began && touch.fingerId != DesktopInput::kKeyFinger) {
            shown_ = false;
        }
    }
}

void ButtonFocus::LateUpdate() {
    Button* focused = focused_.get();
    const bool focusable = focused && CanFocus(*focused);
    // Noted only while the button can hold the focus, so its last good place is still known to
    // SetScope after it goes.
    if (focusable) lastPlace_ = focused->GetComponent<RectTransform>()->screenRect();
    GameObject* frame = frame_.get();
    if (!frame) return;
    const bool visible = shown_ && focusable;
    frame->SetActive(visible);
    if (!visible) return;
    const Canvas* canvas = GetComponent<Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // Moved to another button, the frame jumps there rather than sliding across the screen.
    if (focused->id() != framed_) {
        framed_ = focused->id();
        frame->transform().MarkPlaced();
    }
    const Rect place = *lastPlace_;
    // Screen pixels become canvas units: at a scale of 2, a button 200 pixels wide is 100 units.
    const Rect units{place.min / scale, place.size / scale};
    // A slow pulse draws the eye without flashing.
    const double phase = std::fmod(Time::unscaledTime(), kPulseSeconds) / kPulseSeconds;
    // Runs from 1 down to 0 at half the period and back, so the alpha swings between the colour's
    // own and 0.7 of it, with no jump where the phase starts again.
    const float wave = 0.5f + 0.5f * static_cast<float>(std::cos(phase * 2 * 3.14159265358979));
    Color shade = color;
    shade.w *= kPulseLow + (1 - kPulseLow) * wave;
    // The outline starts outlineWidth nearer and ends outlineWidth further out. With a gap of 4, a
    // thickness of 3 and an outline of 1, the ring covers 4 to 7 and the outline 3 to 8.
    Place(outline_, units, gap - outlineWidth, thickness + 2 * outlineWidth, outlineColor);
    Place(ring_, units, gap, thickness, shade);
}

void ButtonFocus::Place(const Ring& ring, const Rect& around, float away, float width,
                        Color colour) {
    if (RectTransform* rect = ring.rect.get()) {
        rect->anchoredPosition = around.min - Vec2(away);
        // Grown by the same distance on both sides: 100 units with 4 away become 108.
        rect->sizeDelta = around.size + Vec2(2 * away);
    }
    for (std::size_t i = 0; i < ring.edges.size(); ++i) {
        Image* edge = ring.edges[i].get();
        if (!edge) continue;
        edge->color = colour;
        // The top and bottom edges reach over the corners.
        const bool across = i < 2;
        // The edges stretch with the ring, so these sizes add to its own. A ring 108 wide with
        // edges of 3 gets a top edge of 114, while the side edges keep the ring's height.
        edge->GetComponent<RectTransform>()->sizeDelta =
            across ? Vec2(2 * width, width) : Vec2(width, 0);
    }
}

}  // namespace lf
