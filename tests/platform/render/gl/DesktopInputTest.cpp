/*
 * Feeds made-up SDL mouse and key events through the desktop input and checks what the game then
 * reads as touches and keys. Events wait in SDL's queue until a pump translates them, and a game
 * frame run after that makes them visible through Input. The later tests pass an open overlay to
 * the pump, which takes pointer and Escape events before the game can see them.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>

#include "platform/input/DesktopInput.h"
#include "render/gl/GlFixture.h"

namespace lf {
namespace {

using testing::GlFixture;

struct Seen {
    TouchPhase phase;
    Vec2 position;
};

class DesktopInputTest : public GlFixture {
  protected:
    // Pumps the window's events and runs one frame; returns the first touch, if any.
    std::vector<Seen> Frame() {
        // The pump must come before the frame, or the frame would run without the events just
        // pushed.
        desktop.Pump(window->width(), window->height(), window->pixelScale());
        driver->RunFrames(1);
        std::vector<Seen> seen;
        for (const Touch& touch : Input::touches()) seen.push_back({touch.phase, touch.position});
        return seen;
    }
    // Queues one mouse event at window coordinates, with y counted down from the top. SDL_Event is
    // a union, so motion and button events each need their own member filled; nothing is handled
    // until the next pump.
    void PushMouse(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        SDL_PushEvent(&event);
    }

    DesktopInput desktop{platform->input()};
};

TEST_F(DesktopInputTest, AMouseDragArrivesAsATouchWithItsPhasesAndYUp) {
    ASSERT_TRUE(window);
    const float scale = window->pixelScale();
    const float height = static_cast<float>(window->height());
    PushMouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    auto seen = Frame();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].phase, TouchPhase::Began);
    // Touches are in pixels with y up. In a window 960 pixels high at scale 1, y = 200 becomes
    // 760, and the later move to 150 becomes 810.
    EXPECT_EQ(seen[0].position, (Vec2{100 * scale, height - 200 * scale}));

    PushMouse(SDL_MOUSEMOTION, 160, 150);
    seen = Frame();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].phase, TouchPhase::Moved);
    EXPECT_EQ(seen[0].position, (Vec2{160 * scale, height - 150 * scale}));

    PushMouse(SDL_MOUSEBUTTONUP, 160, 150);
    seen = Frame();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].phase, TouchPhase::Ended);
    // The ended touch lasts one frame and is gone in the next.
    EXPECT_TRUE(Frame().empty());
}

// Only the key press is sent, never a release, so the swipe has to end by itself within the six
// frames.
TEST_F(DesktopInputTest, AnArrowKeyMakesAShortSwipeInItsDirection) {
    ASSERT_TRUE(window);
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_RIGHT;
    SDL_PushEvent(&event);
    std::vector<Seen> touches;
    bool keyHeld = false;
    for (int i = 0; i < 6; ++i) {
        for (const Seen& seen : Frame()) touches.push_back(seen);
        // Gathered over the frames, since the key need not be held in each of them.
        keyHeld = keyHeld || Input::GetKey(Key::RightArrow);
    }
    ASSERT_GE(touches.size(), 2u);
    EXPECT_EQ(touches.front().phase, TouchPhase::Began);
    EXPECT_EQ(touches.back().phase, TouchPhase::Ended);
    const float width = static_cast<float>(window->width());
    // The swipe's length is a share of the window's width, checked to within a pixel; an equal y
    // at both ends keeps it level.
    EXPECT_NEAR(touches.back().position.x - touches.front().position.x,
                width * DesktopInput::kKeySwipeShare, 1.0f);
    EXPECT_EQ(touches.back().position.y, touches.front().position.y);
    EXPECT_TRUE(keyHeld) << "the key also arrives as a key";
}

struct KeyCase {
    const char* layout;
    SDL_Scancode place;
    SDL_Keycode symbol;
    // Empty when the press must reach the game as no key at all.
    std::optional<Key> key;
};

// Driving letters by their place, as a QWERTY player's fingers find them; menus by symbol.
TEST_F(DesktopInputTest, DrivingKeysAreReadByPlaceMenuKeysBySymbolAndTheKeypadsEnterIsEnter) {
    ASSERT_TRUE(window);
    const KeyCase cases[] = {
        {"AZERTY's Z, where W is", SDL_SCANCODE_W, SDLK_z, Key::W},
        {"AZERTY's Q, where A is", SDL_SCANCODE_A, SDLK_q, Key::A},
        {"QWERTY's S", SDL_SCANCODE_S, SDLK_s, Key::S},
        {"Dvorak's E, where D is", SDL_SCANCODE_D, SDLK_e, Key::D},
        {"AZERTY's W, where Z is", SDL_SCANCODE_Z, SDLK_w, std::nullopt},
        {"AZERTY's A, where Q is", SDL_SCANCODE_Q, SDLK_a, std::nullopt},
        {"Dvorak's P, where R is", SDL_SCANCODE_R, SDLK_p, Key::P},
        {"the keypad's Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, Key::Return},
        {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, Key::Return},
    };
    for (const KeyCase& c : cases) {
        // Press and release are queued together, so one pump takes both, and the press must still
        // show up.
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event event{};
            event.type = type;
            event.key.keysym.scancode = c.place;
            event.key.keysym.sym = c.symbol;
            SDL_PushEvent(&event);
        }
        std::vector<Key> seen;
        // Several frames let the press and its release pass before the next case starts. They also
        // catch a press reported twice, since the list must hold exactly one key or none.
        for (int frame = 0; frame < 4; ++frame) {
            Frame();
            for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
                if (Input::GetKeyDown(static_cast<Key>(k))) seen.push_back(static_cast<Key>(k));
            }
        }
        EXPECT_EQ(seen, c.key ? std::vector<Key>{*c.key} : std::vector<Key>{}) << c.layout;
    }
}

}  // namespace
}  // namespace lf

namespace lf {
namespace {

// Covers the whole window in red and records what it is sent. Going back closes it, so events
// handled after that meet an overlay that is no longer open.
class CurtainOverlay final : public Overlay {
  public:
    bool IsOpen() const override { return open; }
    void Layout(std::vector<OverlayShape>& shapes, int width, int height) override {
        OverlayShape curtain;
        curtain.size = {static_cast<float>(width), static_cast<float>(height)};
        curtain.color = {0.9f, 0.1f, 0.1f, 1};
        curtain.text = "Advert";
        curtain.fontSize = 40;
        shapes.push_back(curtain);
    }
    void OnPointer(PointerPhase phase, Vec2) override { phases.push_back(phase); }
    void OnBack() override {
        ++backs;
        open = false;
    }
    bool open = true;
    std::vector<PointerPhase> phases;
    int backs = 0;
};

TEST_F(DesktopInputTest, AnOpenOverlayIsDrawnOverEverythingAndTakesThePointer) {
    ASSERT_TRUE(window);
    CurtainOverlay overlay;
    platform->renderer().SetOverlay(&overlay);
    PushMouse(SDL_MOUSEBUTTONDOWN, 50, 50);
    PushMouse(SDL_MOUSEBUTTONUP, 50, 50);
    // Both pointer events are handled in this one pump, before a game frame runs, and go to the
    // overlay in order.
    desktop.Pump(window->width(), window->height(), window->pixelScale(), &overlay);
    platform->renderer().DrawFrame();
    EXPECT_EQ(overlay.phases,
              (std::vector<PointerPhase>{PointerPhase::Began, PointerPhase::Ended}));
    // Game frames run only now, so a touch that had slipped past the overlay would show up here.
    driver->RunFrames(2);
    EXPECT_EQ(Input::touchCount(), 0) << "the game saw nothing of it";
    const Color middle = Screenshot().GetPixel(window->width() / 2, window->height() / 4);
    // The curtain's red is 0.9 and its green 0.1; the limits leave room for rounding in the
    // picture.
    EXPECT_TRUE(middle.x > 0.8f && middle.y < 0.2f) << middle.x << " " << middle.y;
    // The overlay is a local variable, so the renderer must let go of its address before the test
    // returns.
    platform->renderer().SetOverlay(nullptr);
}

// The press closes the overlay, so the release is handled when it is already shut. Neither may
// reach the game, and the overlay must hear of going back just once.
TEST_F(DesktopInputTest, EscapeClosesAnOpenOverlayAndReachesNothingElse) {
    ASSERT_TRUE(window);
    CurtainOverlay overlay;
    platform->renderer().SetOverlay(&overlay);
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&event);
    }
    desktop.Pump(window->width(), window->height(), window->pixelScale(), &overlay);
    EXPECT_EQ(overlay.backs, 1);
    bool escapeSeen = false;
    for (int frame = 0; frame < 3; ++frame) {
        driver->RunFrames(1);
        // Checks both the moment of pressing and the held state, in each of three frames, in case
        // the key arrives late.
        escapeSeen = escapeSeen || Input::GetKeyDown(Key::Escape) || Input::GetKey(Key::Escape);
    }
    EXPECT_FALSE(escapeSeen) << "the game, once running again, never hears that Escape";
    platform->renderer().SetOverlay(nullptr);
}

}  // namespace
}  // namespace lf
