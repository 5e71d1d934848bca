#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace lf {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// A finger on the screen this frame. Positions are pixels from the bottom left.
struct Touch {
    int fingerId = 0;
    Vec2 position{0, 0};
    Vec2 deltaPosition{0, 0};  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

enum class Key : std::uint8_t {
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    W,
    A,
    S,
    D,
    Space,
    Return,
    Escape,
    Backspace,
    F3,
    F12,
    P,
    F11,
    Count
};

// A game controller's buttons by their place on the pad, whatever the maker prints on them:
// South is the bottom face button (A on most pads), East the right one (B).
enum class PadButton : std::uint8_t {
    South,
    East,
    West,
    North,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Start,
    Back,
    Count
};

// A raw event from a backend (the window, or tests and bots), in the order it happened.
struct InputEvent {
    enum class Type {
        FingerDown,
        FingerMove,
        FingerUp,
        FingerCancel,
        KeyDown,
        KeyUp,
        PadButtonDown,
        PadButtonUp,
        FocusLost,  // the app went to the background: touches in progress end, keys lift
        FocusGained
    };
    Type type;
    int fingerId = 0;
    Vec2 position{0, 0};
    Key key = Key::Count;
    PadButton padButton = PadButton::Count;
};

// This frame's touches, keys and pad buttons, made at the input stage of each frame from the events
// queued since. Every phase gets a frame of its own: a tap that went down and up between two
// frames shows Began in one and Ended in the next. One exists at a time, after the engine.
class Input {
  public:
    explicit Input(Engine& engine);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    static Input& Current() { return *current_; }
    static bool Exists() { return current_ != nullptr; }

    static int touchCount() { return static_cast<int>(current_->touches_.size()); }
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& touches() { return current_->touches_; }
    // Held down this frame.
    static bool GetKey(Key key) { return current_->keys_.held[Index(key)]; }
    // Went down, or up, this frame.
    static bool GetKeyDown(Key key) { return current_->keys_.pressed[Index(key)]; }
    static bool GetKeyUp(Key key) { return current_->keys_.released[Index(key)]; }
    // The same for the buttons of every game controller together.
    static bool GetPadButton(PadButton button) { return current_->pad_.held[Index(button)]; }
    static bool GetPadButtonDown(PadButton button) { return current_->pad_.pressed[Index(button)]; }
    static bool GetPadButtonUp(PadButton button) { return current_->pad_.released[Index(button)]; }
    // The app lost, or regained, the focus since the last frame.
    static bool focusLost() { return current_->focusLost_; }
    static bool focusGained() { return current_->focusGained_; }

    // The backend's side: queue an event for the next frame.
    void Push(const InputEvent& event);

    // The headless side, for tests and bots; each reaches the game at the next frame.
    void TouchDown(Vec2 position, int fingerId = 0);
    void TouchMove(Vec2 position, int fingerId = 0);
    void TouchUp(Vec2 position, int fingerId = 0);
    void TouchCancel(int fingerId = 0);
    void KeyDown(Key key);
    void KeyUp(Key key);
    void PadButtonDown(PadButton button);
    void PadButtonUp(PadButton button);
    void LoseFocus();
    void GainFocus();
    // The finger goes down at `from` in the next frame (or the one after its swipe still under
    // way), moves in even steps and lifts at `to` `frames` frames later (at least one).
    void Swipe(Vec2 from, Vec2 to, int frames, int fingerId = 0);
    void Tap(Vec2 position, int fingerId = 0) { Swipe(position, position, 1, fingerId); }

    // Hears every event as it is applied, in the order applied: all that a recording needs.
    void SetRecorder(std::function<void(const InputEvent&)> applied) {
        recorder_ = std::move(applied);
    }
    // While set, each frame's events come from `frameEvents` alone and whatever the backends
    // queued is dropped, so a replay hears nobody else.
    void SetReplay(std::function<void(std::vector<InputEvent>&)> frameEvents) {
        replay_ = std::move(frameEvents);
    }

  private:
    struct Scheduled {
        std::uint64_t frame;
        InputEvent event;
    };

    // Keys or pad buttons: held, and what changed this frame. A button changes at most once
    // a frame; a second change waits for the next.
    template <std::size_t N>
    struct Buttons {
        std::bitset<N> held;
        std::bitset<N> pressed;
        std::bitset<N> released;
        std::bitset<N> settled;

        void NewFrame() {
            pressed.reset();
            released.reset();
            settled.reset();
        }
        // False when the change must wait for the next frame.
        bool Apply(std::size_t index, bool down);
        bool heldChangedThisFrame() const { return (held & settled).any(); }
        void ReleaseAll() {
            released |= held;
            settled |= held;
            held.reset();
        }
    };

    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
    static std::size_t Index(PadButton button) { return static_cast<std::size_t>(button); }
    void ReadFrame();
    // False when the event must wait for the next frame.
    bool Apply(const InputEvent& event);
    bool ApplyFocusLost();
    Touch* Find(int fingerId);

    Engine& engine_;
    Engine::HookId hook_;
    std::vector<Touch> touches_;
    std::vector<Vec2> lastPositions_;  // per touch, where it was last frame
    std::vector<int> settled_;         // fingers whose phase this frame is decided
    std::vector<InputEvent> queue_;
    std::vector<InputEvent> waiting_;
    std::vector<Scheduled> scheduled_;
    std::uint64_t framesRead_ = 0;
    std::function<void(const InputEvent&)> recorder_;
    std::function<void(std::vector<InputEvent>&)> replay_;
    Buttons<static_cast<std::size_t>(Key::Count)> keys_;
    Buttons<static_cast<std::size_t>(PadButton::Count)> pad_;
    bool focusLost_ = false;
    bool focusGained_ = false;
    bool focusWaits_ = false;  // a focus event waits for the next frame: later ones follow it

    static inline Input* current_ = nullptr;
};

}  // namespace lf
