/*
 * Runs a game frame as a fixed series of steps over the world, the sequences, the delayed calls
 * and the hooks that subsystems add. The constructor resets the shared clock and seeds the random
 * numbers, so a new engine starts afresh. Clocks advance before input and updates, and
 * end-of-frame destructions come after drawing.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace lf {

namespace {
// Fixed steps are counted from sums of frame times; this keeps 0.04 s equal to two steps.
constexpr double kStepTolerance = 1e-9;
}  // namespace

Engine::Engine(EngineSettings settings) : seed_(settings.seed) {
    assert(current_ == nullptr && "one engine at a time");
    current_ = this;
    world_ = std::make_unique<World>(sequences_);
    Time::state_ = {};
    Time::state_.fixedStep = settings.fixedStep;
    Random::InitState(settings.seed);
}

Engine::~Engine() {
    // The world goes first so that whatever runs during its teardown can still reach
    // Engine::Current().
    world_.reset();
    current_ = nullptr;
}

Engine::HookId Engine::AddHook(FrameStage stage, std::function<void()> hook) {
    hooks_[static_cast<std::size_t>(stage)].push_back({++lastHook_, std::move(hook)});
    return lastHook_;
}

void Engine::RemoveHook(HookId id) {
    for (auto& hooks : hooks_) {
        std::erase_if(hooks, [id](const Hook& hook) { return hook.id == id; });
    }
}

void Engine::RunHooks(FrameStage stage) {
    for (auto& hook : hooks_[static_cast<std::size_t>(stage)]) {
        hook.run();
    }
}

bool Engine::Frame(double elapsedSeconds, bool drawn) {
    TimeState& time = Time::state_;
    time.drawFraction = 1;
    if (frameTimeFilter_) elapsedSeconds = frameTimeFilter_(elapsedSeconds);
    if (paused()) {
        time.realTime += std::max(elapsedSeconds, 0.0);
        RunHooks(FrameStage::Paused);
        if (drawn) RunHooks(FrameStage::Render);
        return false;
    }
    ++time.frameCount;

    scenes_.ApplyPendingLoad();

    // Caps the game's step after a long stall, while realTime below still gets the full time.
    const double frameTime = std::clamp(elapsedSeconds, 0.0, Time::kMaximumFrameTime);
    time.unscaledDeltaTime = frameTime;
    time.deltaTime = frameTime * time.timeScale;
    time.unscaledTime += frameTime;
    time.time += time.deltaTime;
    time.realTime += std::max(elapsedSeconds, 0.0);
    time.fixedAccumulator += time.deltaTime;

    RunHooks(FrameStage::Input);
    RunHooks(FrameStage::InterfaceInput);
    // Starts come before the fixed steps, so a waiting behaviour has its Start before its first
    // FixedUpdate as well as its first Update.
    world_->RunStarts();
    RunFixedSteps();
    world_->RunUpdates();
    sequences_.ResumeFrameWaits();
    delayedCalls_.RunDue();
    RunHooks(FrameStage::Animation);
    world_->RunLateUpdates();
    if (drawn) RunHooks(FrameStage::Render);
    sequences_.ResumeEndOfFrameWaits();
    world_->RunEndOfFrameDestructions();
    RunHooks(FrameStage::Callbacks);
    return true;
}

void Engine::Draw(double fraction) {
    Time::SetDrawFraction(fraction);
    RunHooks(FrameStage::Render);
    Time::state_.drawFraction = 1;
}

void Engine::RunFixedSteps() {
    TimeState& time = Time::state_;
    // With a step of 0.02 s, 0.05 s runs two steps and leaves 0.01 s for the next frame. The step
    // must be above zero, or the loop would not end.
    while (time.fixedAccumulator + kStepTolerance >= time.fixedStep) {
        // The tolerance can let a step run slightly early, so the remainder is held at zero or
        // above.
        time.fixedAccumulator = std::max(0.0, time.fixedAccumulator - time.fixedStep);
        time.fixedTime += time.fixedStep;
        ++time.fixedStepCount;
        time.inFixedStep = true;
        world_->RunFixedUpdates();
        RunHooks(FrameStage::PhysicsStep);
        sequences_.ResumeFixedStepWaits();
        time.inFixedStep = false;
    }
}

}  // namespace lf
