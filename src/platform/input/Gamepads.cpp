/*
 * Tracks the connected game controllers and turns their SDL events into presses and releases of
 * PadButtons. Read picks the pad by its id and changes its stored state through Update, which
 * compares the merged buttons before and after and appends only the differences. Stick positions
 * are first reduced to a direction by StickDirection, then merged with the d-pad in Pressed.
 * Unplugging a pad takes the same path, so its held buttons are reported as released.
 */
#include "platform/input/Gamepads.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "platform/core/Log.h"

namespace lf {

namespace {

// Buttons without a case here, the stick clicks and the guide button among them, give nullopt, and
// Read drops them.
std::optional<PadButton> ButtonOf(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::South;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::East;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::West;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::North;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::DPadRight;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        default:
            return std::nullopt;
    }
}

// The enum's value is the button's place in the bitset, and Update casts it back. The values must
// therefore stay below PadButton::Count.
std::size_t Bit(PadButton button) {
    return static_cast<std::size_t>(button);
}

// Sint16 reaches one step further down than up: -32768 / 32767 is just below -1, hence the clamp.
float AxisValue(Sint16 value) {
    return std::max(static_cast<float>(value) / 32767.0f, -1.0f);
}

}  // namespace

// From rest, the values 0.6, 0.4, 0.2 give 1, 1, 0, while 0.4 straight from rest gives 0. The
// press tests come first, so a stick thrown from 1 to -0.6 turns to -1 at once without passing
// through 0.
int StickDirection(int current, float value) {
    if (value >= kStickPress) return 1;
    if (value <= -kStickPress) return -1;
    if (current > 0 && value >= kStickRelease) return 1;
    if (current < 0 && value <= -kStickRelease) return -1;
    return 0;
}

Gamepads::Gamepads() {
    // SDL returns 0 on success. The result is kept so that the destructor quits only what was
    // started; after a failure the list of pads simply stays empty.
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started_) Debug::LogWarning(std::string("Gamepads are unavailable: ") + SDL_GetError());
}

Gamepads::~Gamepads() {
    // Controllers are closed while the subsystem that opened them is still running.
    for (const Pad& pad : pads_) SDL_GameControllerClose(pad.controller);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// The result points into pads_, so it is good only until a pad is added or removed.
Gamepads::Pad* Gamepads::Find(int id) {
    for (Pad& pad : pads_) {
        if (pad.id == id) return &pad;
    }
    return nullptr;
}

void Gamepads::Add(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Debug::LogWarning(std::string("Gamepad could not be opened: ") + SDL_GetError());
        return;
    }
    // The added event carries a device index, which can shift as devices come and go. The later
    // events name the pad by its instance id, so that is what is stored.
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // SDL counts opens: a pad announced twice is opened once.
    if (Find(id)) {
        SDL_GameControllerClose(controller);
        return;
    }
    const char* name = SDL_GameControllerName(controller);
    // SDL may have no name for a pad, and a std::string must not be built from null.
    pads_.push_back({controller, id, name ? name : "unnamed", {}});
    Debug::Log("Gamepad connected: " + pads_.back().name);
}

void Gamepads::Remove(int id, std::vector<PadChange>& changes) {
    Pad* pad = Find(id);
    if (!pad) return;
    // What it held is let go, or it would stay down for good.
    Update(*pad, changes, [](Pad& gone) {
        gone.buttons.reset();
        gone.stickX = gone.stickY = 0;
    });
    // The name and the controller are used before the erase, which moves later pads down into this
    // slot.
    Debug::Log("Gamepad disconnected: " + pad->name);
    SDL_GameControllerClose(pad->controller);
    pads_.erase(pads_.begin() + (pad - pads_.data()));
}

// Sets the d-pad bits from the stick on a copy, leaving pad.buttons as the real buttons alone.
// That is how one source can let go while the other still holds.
Gamepads::PadButtons Gamepads::Pressed(const Pad& pad) {
    PadButtons pressed = pad.buttons;
    if (pad.stickX < 0) pressed.set(Bit(PadButton::DPadLeft));
    if (pad.stickX > 0) pressed.set(Bit(PadButton::DPadRight));
    if (pad.stickY > 0) pressed.set(Bit(PadButton::DPadUp));
    if (pad.stickY < 0) pressed.set(Bit(PadButton::DPadDown));
    return pressed;
}

// A change that leaves the merged state as it was reports nothing, so a stream of axis events
// gives one press when the stick crosses the threshold. A flip from left to right gives both a
// release and a press.
template <typename Change>
void Gamepads::Update(Pad& pad, std::vector<PadChange>& changes, Change change) {
    const PadButtons before = Pressed(pad);
    change(pad);
    const PadButtons after = Pressed(pad);
    for (std::size_t bit = 0; bit < after.size(); ++bit) {
        if (before[bit] != after[bit]) changes.push_back({static_cast<PadButton>(bit), after[bit]});
    }
}

// True means the event was a controller's, even if it was then dropped, so the caller looks no
// further at it.
bool Gamepads::Read(const SDL_Event& event, std::vector<PadChange>& changes) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            Add(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            Remove(event.cdevice.which, changes);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            Pad* pad = Find(event.cbutton.which);
            const std::optional<PadButton> button = ButtonOf(event.cbutton.button);
            // Events from a pad that is not in the list, or for an unmapped button, end here.
            if (!pad || !button) return true;
            const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
            Update(*pad, changes, [&](Pad& held) { held.buttons.set(Bit(*button), down); });
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            Pad* pad = Find(event.caxis.which);
            if (!pad) return true;
            const float value = AxisValue(event.caxis.value);
            // Only the left stick is read; the right stick and the triggers fall through without
            // effect.
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                Update(*pad, changes,
                       [&](Pad& held) { held.stickX = StickDirection(held.stickX, value); });
            } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                // SDL's y grows downwards.
                Update(*pad, changes,
                       [&](Pad& held) { held.stickY = StickDirection(held.stickY, -value); });
            }
            return true;
        }
        default:
            return false;
    }
}

}  // namespace lf
