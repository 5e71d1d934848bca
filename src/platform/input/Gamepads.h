#pragma once

#include <bitset>
#include <string>
#include <vector>

#include "platform/input/Input.h"

union SDL_Event;
struct _SDL_GameController;

namespace lf {

// Where a stick axis points: -1, 0 or +1. A push counts from kStickPress of the full throw and
// lasts until the stick falls back under kStickRelease, so a stick held near the edge of the
// dead zone does not flicker and one push is one press.
inline constexpr float kStickPress = 0.5f;
inline constexpr float kStickRelease = 0.3f;
int StickDirection(int current, float value);

struct PadChange {
    PadButton button;
    bool down;
};

// The game controllers plugged in, opened as they arrive and closed as they leave. A pad's
// left stick presses the d-pad's buttons. Changes are those of the pads' buttons, stick and
// d-pad merged, so holding both and letting one go keeps the button down.
class Gamepads {
  public:
    // Starts SDL's controller support; pads already plugged in arrive as added events.
    Gamepads();
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Takes a controller event, adding any button changes; false when it is not one.
    bool Read(const SDL_Event& event, std::vector<PadChange>& changes);
    int count() const { return static_cast<int>(pads_.size()); }

  private:
    using PadButtons = std::bitset<static_cast<std::size_t>(PadButton::Count)>;
    struct Pad {
        _SDL_GameController* controller;
        int id;
        std::string name;
        PadButtons buttons;
        int stickX = 0;
        int stickY = 0;  // +1 is up
    };

    void Add(int deviceIndex);
    void Remove(int id, std::vector<PadChange>& changes);
    Pad* Find(int id);
    static PadButtons Pressed(const Pad& pad);
    // Runs `change` on the pad and reports what it made go down or up.
    template <typename Change>
    void Update(Pad& pad, std::vector<PadChange>& changes, Change change);

    std::vector<Pad> pads_;
    bool started_ = false;
};

}  // namespace lf
