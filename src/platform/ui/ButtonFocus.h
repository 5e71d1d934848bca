#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Object.h"
#include "platform/core/Rect.h"

namespace lf {

class Button;
class GameObject;
class Image;
class RectTransform;
class Transform;

enum class FocusDirection { Up, Down, Left, Right };

// The candidate nearest to `from` in `direction`, or -1. A candidate counts when its centre
// lies further that way and it is no further aside (edge to edge) than ahead; those in line
// with `from` win over those off to the side.
int NearestInDirection(const Rect& from, std::span<const Rect> candidates,
                       FocusDirection direction);

// The focus of the keys and pads among the buttons of one part of the interface at a time (a
// screen or a panel), drawn as a frame around the focused button. Its object carries the
// canvas that the frame is drawn on, over every other. Whoever reads the keys says each frame
// which part is open and moves and presses; a finger or the mouse hides the frame until the
// next move or press.
class ButtonFocus final : public Behaviour {
  public:
    Color color = kWhite;
    Color outlineColor{0, 0, 0, 0.6f};
    float thickness = 10;    // canvas units
    float outlineWidth = 3;  // of the dark ring on either side of the bright one
    float gap = 8;           // between the button and the frame

    // Only buttons under `root` may take the focus; none when it is null. When the root
    // changes the frame shows on `preferred`, else on the first button that can take it; when
    // the focused button goes away the focus passes to the one nearest to where it was.
    void SetScope(Transform* root, Button* preferred);
    // While the frame is hidden a move or a press only shows it.
    void Move(FocusDirection direction);
    // Clicks the focused button as a tap would; false when there is none or it was not framed.
    bool Press();
    Button* focused() const { return focused_.get(); }
    bool shown() const { return shown_; }

    // Shown and interactive, reachable by navigation, and on the screen with some size.
    static bool CanFocus(const Button& button);

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

  private:
    void Collect();
    void Collect(const Transform& parent);
    bool IsCandidate(const Button* button) const;
    Button* Nearest(const Rect& place);
    struct Ring {
        Ref<RectTransform> rect;
        std::array<Ref<Image>, 4> edges;
    };
    static Ring MakeRing(const char* name, Transform& parent);
    // Lays the ring `away` units outside `around` (canvas units), `width` units wide.
    static void Place(const Ring& ring, const Rect& around, float away, float width, Color colour);

    Ref<Transform> root_;
    Ref<Button> focused_;
    std::optional<Rect> lastPlace_;
    bool shown_ = true;
    std::vector<Button*> candidates_;
    std::vector<Rect> places_;
    Ref<GameObject> frame_;
    ObjectId framed_;  // the button the frame was last laid around
    Ring outline_;
    Ring ring_;
};

}  // namespace lf
