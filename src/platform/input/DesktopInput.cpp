/*
 * Drains SDL's event queue and sorts each event into one of three outlets: flags in the returned
 * DesktopEvents, calls on an open overlay, or calls on Input. Mouse and finger places are first
 * converted to picture pixels and then go through Pointer, which chooses between overlay and game.
 * Keys and pad buttons that have a direction are sent as themselves and also as a scheduled swipe
 * from the middle of the screen. Calls on Input only queue work for its next frame read, while
 * overlay calls run at once inside the loop. mouseDown_ lasts from one Pump to the next, since a
 * drag usually spans many of them.
 */
#include "platform/input/DesktopInput.h"

#include <SDL.h>

#include <optional>

namespace lf {

namespace {
// The driving letters by where they sit, so that W A S D lie under a player's fingers
// whatever the layout prints on them; a replay's "W" is that place.
std::optional<Key> DrivingKeyAt(SDL_Scancode place) {
    switch (place) {
        case SDL_SCANCODE_W:
            return Key::W;
        case SDL_SCANCODE_A:
            return Key::A;
        case SDL_SCANCODE_S:
            return Key::S;
        case SDL_SCANCODE_D:
            return Key::D;
        default:
            return std::nullopt;
    }
}

// Every other key by what it says: Enter is Enter, P is P, wherever they are.
std::optional<Key> MenuKeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_UP:
            return Key::UpArrow;
        case SDLK_DOWN:
            return Key::DownArrow;
        case SDLK_LEFT:
            return Key::LeftArrow;
        case SDLK_RIGHT:
            return Key::RightArrow;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_p:
            return Key::P;
        case SDLK_F3:
            return Key::F3;
        case SDLK_F11:
            return Key::F11;
        case SDLK_F12:
            return Key::F12;
        default:
            return std::nullopt;
    }
}

// Place wins over symbol: on a French AZERTY keyboard the key printed Z sits where W is on a US
// one, so it gives Key::W. A key found in neither table gives nullopt, and Pump drops it.
std::optional<Key> KeyOf(const SDL_Keysym& key) {
    if (const std::optional<Key> driving = DrivingKeyAt(key.scancode)) return driving;
    return MenuKeyOf(key.sym);
}

// Unit steps with y pointing up, as in picture pixels; KeySwipe scales them to the screen. Keys
// without a direction give nullopt and so make no swipe.
std::optional<Vec2> SwipeDirection(Key key) {
    switch (key) {
        case Key::UpArrow:
        case Key::W:
            return Vec2{0, 1};
        case Key::DownArrow:
        case Key::S:
            return Vec2{0, -1};
        case Key::LeftArrow:
        case Key::A:
            return Vec2{-1, 0};
        case Key::RightArrow:
        case Key::D:
            return Vec2{1, 0};
        default:
            return std::nullopt;
    }
}

std::optional<Vec2> SwipeDirection(PadButton button) {
    switch (button) {
        case PadButton::DPadUp:
            return Vec2{0, 1};
        case PadButton::DPadDown:
            return Vec2{0, -1};
        case PadButton::DPadLeft:
            return Vec2{-1, 0};
        case PadButton::DPadRight:
            return Vec2{1, 0};
        default:
            return std::nullopt;
    }
}
}  // namespace

// The swipe starts at the centre and covers kKeySwipeShare of the axis it runs along. On a 1000 by
// 2000 screen, up goes from (500, 1000) to (500, 1600), and right goes from (500, 1000) to (800,
// 1000). Keys and pad share kKeyFinger, so a second press made during a swipe is queued behind it
// by Input::Swipe instead of overlapping it.
void DesktopInput::KeySwipe(Vec2 direction) {
    const auto width = static_cast<float>(Screen::width());
    const auto height = static_cast<float>(Screen::height());
    const Vec2 centre{width * 0.5f, height * 0.5f};
    const Vec2 reach{direction.x * width * kKeySwipeShare, direction.y * height * kKeySwipeShare};
    input_.Swipe(centre, centre + reach, kKeySwipeFrames, kKeyFinger);
}

// An open overlay takes the event whole and is not told which finger it was. Otherwise the phase
// maps one to one onto Input's touch calls; a cancel passes no position, so the touch ends where
// it last was.
void DesktopInput::Pointer(PointerPhase phase, Vec2 position, int finger, Overlay* overlay) {
    if (overlay && overlay->IsOpen()) {
        overlay->OnPointer(phase, position);
        return;
    }
    switch (phase) {
        case PointerPhase::Began:
            input_.TouchDown(position, finger);
            break;
        case PointerPhase::Moved:
            input_.TouchMove(position, finger);
            break;
        case PointerPhase::Ended:
            input_.TouchUp(position, finger);
            break;
        case PointerPhase::Canceled:
            input_.TouchCancel(finger);
            break;
    }
}

// Only shifts the origin to the picture's corner, without clamping: with picture.x at 200, a
// drawable x of 150 becomes -50, on the bar left of the picture.
Vec2 DrawableToPicture(Vec2 drawablePoint, const PixelRect& picture) {
    return {drawablePoint.x - static_cast<float>(picture.x),
            drawablePoint.y - static_cast<float>(picture.y)};
}

// Scales before flipping y, because drawableHeight is in pixels and not in window points. With
// scale 2, height 1600 and a picture at (100, 0), window point (300, 200) becomes drawable (600,
// 1200) and then picture (500, 1200).
Vec2 WindowToPicture(Vec2 windowPoint, float pixelScale, int drawableHeight,
                     const PixelRect& picture) {
    const Vec2 drawable{windowPoint.x * pixelScale,
                        static_cast<float>(drawableHeight) - windowPoint.y * pixelScale};
    return DrawableToPicture(drawable, picture);
}

// Pad buttons go the way of keys: the d-pad swipes, and an open overlay hears East as its back
// key and nothing else.
void DesktopInput::PadButtons(Overlay* overlay) {
    for (const PadChange& change : padChanges_) {
        // Releases reach the game even under an open overlay, so a button pressed before it opened
        // does not stay held. Input ignores the release of a button it does not hold.
        if (!change.down) {
            input_.PadButtonUp(change.button);
            continue;
        }
        // Asked again for every change, so if OnBack closes the overlay, the presses after it in
        // the list already go to the game.
        if (overlay && overlay->IsOpen()) {
            if (change.button == PadButton::East) overlay->OnBack();
            continue;
        }
        input_.PadButtonDown(change.button);
        if (const std::optional<Vec2> direction = SwipeDirection(change.button)) {
            KeySwipe(*direction);
        }
    }
    // Read adds to this list, so changes left in it would be played again at the next controller
    // event.
    padChanges_.clear();
}

DesktopEvents DesktopInput::Pump(int width, int height, float pixelScale, Overlay* overlay) {
    DesktopEvents events;
    const auto pixels = [&](float x, float y) {
        return WindowToPicture({x, y}, pixelScale, height, Screen::area());
    };
    // SDL gives finger places as fractions of the window from its top left, so they are multiplied
    // by the drawable's size and need no pixelScale. A y of 0.25 on a height of 1600 gives 1200
    // from the bottom.
    const auto fingerPixels = [&](float x, float y) {
        const Vec2 drawable{x * static_cast<float>(width), static_cast<float>(height) * (1.0f - y)};
        return DrawableToPicture(drawable, Screen::area());
    };
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (gamepads_.Read(event, padChanges_)) {
            PadButtons(overlay);
            continue;
        }
        switch (event.type) {
            case SDL_QUIT:
                events.quit = true;
                break;
            case SDL_WINDOWEVENT:
                // A window put out of sight pauses the app as losing the focus does, also when
                // it never had the focus.
                if ((event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                     event.window.event == SDL_WINDOWEVENT_HIDDEN ||
                     event.window.event == SDL_WINDOWEVENT_MINIMIZED) &&
                    !events.focusLost) {
                    // Also the guard tested above: minimising may bring several of these window
                    // events, and one LoseFocus per Pump is enough.
                    events.focusLost = true;
                    // The button's release goes to whichever window has the focus now.
                    mouseDown_ = false;
                    input_.LoseFocus();
                }
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    events.focusGained = true;
                    input_.GainFocus();
                }
                // Shown again, the drawable may have another size than when it went away.
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    event.window.event == SDL_WINDOWEVENT_SHOWN ||
                    event.window.event == SDL_WINDOWEVENT_RESTORED) {
                    events.resized = true;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL also makes mouse events out of touches, marked SDL_TOUCH_MOUSEID. The finger
                // events bring those same touches, so taking both would count each one twice.
                if (event.button.which == SDL_TOUCH_MOUSEID ||
                    event.button.button != SDL_BUTTON_LEFT) {
                    break;
                }
                mouseDown_ = true;
                Pointer(PointerPhase::Began, pixels(event.button.x, event.button.y), kMouseFinger,
                        overlay);
                break;
            case SDL_MOUSEMOTION:
                // Without a left press that was taken as a touch, motion is mere hovering. After a
                // focus loss this also ignores the rest of the drag until a new press.
                if (!mouseDown_ || event.motion.which == SDL_TOUCH_MOUSEID) break;
                Pointer(PointerPhase::Moved, pixels(event.motion.x, event.motion.y), kMouseFinger,
                        overlay);
                break;
            case SDL_MOUSEBUTTONUP:
                if (!mouseDown_ || event.button.which == SDL_TOUCH_MOUSEID ||
                    event.button.button != SDL_BUTTON_LEFT) {
                    break;
                }
                mouseDown_ = false;
                Pointer(PointerPhase::Ended, pixels(event.button.x, event.button.y), kMouseFinger,
                        overlay);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Fingers of the mouse's own touch emulation are already the mouse.
                if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
                // Keeps touch fingers clear of kMouseFinger and kKeyFinger: ids from zero up land
                // in 1 to 64, so id 70 becomes finger 7.
                const int finger =
                    kFirstTouchFinger + static_cast<int>(event.tfinger.fingerId % 64);
                const Vec2 at = fingerPixels(event.tfinger.x, event.tfinger.y);
                const PointerPhase phase = event.type == SDL_FINGERDOWN     ? PointerPhase::Began
                                           : event.type == SDL_FINGERMOTION ? PointerPhase::Moved
                                                                            : PointerPhase::Ended;
                Pointer(phase, at, finger, overlay);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // The system's auto-repeat would otherwise start a new swipe for as long as an
                // arrow key is held.
                if (event.key.repeat) break;
                const std::optional<Key> key = KeyOf(event.key.keysym);
                if (!key) break;
                // Handled before the overlay is asked, so a key held when the overlay opened is
                // still released in the game.
                if (event.type == SDL_KEYUP) {
                    input_.KeyUp(*key);
                    break;
                }
                // Set ahead of the overlay test, so these three keys work while the game is paused
                // too. With no overlay open they go on to the game as ordinary keys.
                if (*key == Key::F12) events.screenshot = true;
                if (*key == Key::F3) events.frameStats = true;
                if (*key == Key::F11) events.fullscreen = true;
                // The paused game hears no key: Escape is the overlay's back key alone.
                if (overlay && overlay->IsOpen()) {
                    if (*key == Key::Escape) overlay->OnBack();
                    break;
                }
                input_.KeyDown(*key);
                if (const std::optional<Vec2> direction = SwipeDirection(*key)) {
                    KeySwipe(*direction);
                }
                break;
            }
            default:
                break;
        }
    }
    return events;
}

}  // namespace lf
