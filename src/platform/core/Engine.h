#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/DelayedCalls.h"
#include "platform/core/Scenes.h"
#include "platform/core/Sequence.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace lf {

// Points of the frame where the engine's subsystems plug in, in the order in which Frame runs
// them. Each subsystem has its own stage, so no order hangs on when a hook was added.
enum class FrameStage {
    Input,           // after the clocks advance: read this frame's touches and keys
    InterfaceInput,  // the touches just read go to the interface's buttons
    PhysicsStep,     // inside each fixed step, after FixedUpdate: simulate and report contacts
    Animation,       // after sequences and delayed calls: tweens
    Render,     // after LateUpdate: the cameras, then the canvases laid out and drawn, then any
                // overlay on top; skipped by a frame that catches up, run alone by Draw
    Callbacks,  // after end-of-frame destructions: callbacks queued for the main thread
    Paused,     // instead of all the above, while the game is paused
    Count
};

struct EngineSettings {
    std::uint64_t seed = 1;
    double fixedStep = Time::kDefaultFixedStep;
};

// The frame loop. One engine exists at a time; it owns the world, the sequences and the
// delayed calls. Drivers run it through a FramePacer, which calls Frame and Draw.
class Engine {
  public:
    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current() { return *current_; }
    static bool Exists() { return current_ != nullptr; }

    // Returns false when the game was paused and no game frame ran. A frame not `drawn` (one
    // that catches up with real time) runs all but the Render stage.
    bool Frame(double elapsedSeconds, bool drawn = true);
    // A picture with no game frame: the Render stage alone, `fraction` of the way from the game
    // frame before the latest to the latest.
    void Draw(double fraction);
    // While this holds (a full-screen advert is open) the game is paused as on a phone: a frame
    // then only advances real time, runs the Paused hooks and lays out and draws the still
    // picture, in every driver alike.
    void SetPausedWhile(std::function<bool()> paused) { pausedWhile_ = std::move(paused); }
    bool paused() const { return pausedWhile_ && pausedWhile_(); }
    // Runs first in every frame, paused or not, with the time the driver gave, and returns the
    // time the frame goes on with: a recorder writes it down, a replay gives the recorded one.
    void SetFrameTimeFilter(std::function<double(double)> filter) {
        frameTimeFilter_ = std::move(filter);
    }
    std::uint64_t seed() const { return seed_; }
    // A subsystem removes its hooks when it goes, if it goes before the engine.
    using HookId = std::uint64_t;
    HookId AddHook(FrameStage stage, std::function<void()> hook);
    void RemoveHook(HookId id);

    // Both drivers end their loop after the frame in which a quit was asked for.
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    World& world() { return *world_; }
    Scenes& scenes() { return scenes_; }

  private:
    void RunHooks(FrameStage stage);
    void RunFixedSteps();

    SequenceScheduler sequences_;
    DelayedCalls delayedCalls_;
    Scenes scenes_;
    std::unique_ptr<World> world_;  // torn down first, while the engine is still current
    struct Hook {
        HookId id;
        std::function<void()> run;
    };
    std::array<std::vector<Hook>, static_cast<std::size_t>(FrameStage::Count)> hooks_;
    HookId lastHook_ = 0;
    std::function<bool()> pausedWhile_;
    std::function<double(double)> frameTimeFilter_;
    std::uint64_t seed_;
    bool quitRequested_ = false;

    static inline Engine* current_ = nullptr;
};

}  // namespace lf
