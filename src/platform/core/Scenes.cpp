/*
 * Keeps the table of scene builders and defers loads: a request only stores a known name, and the
 * frame's first step later clears the world and runs that scene's builder.
 */
#include "platform/core/Scenes.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace lf {

Scenes& Scenes::Current() {
    return Engine::Current().scenes();
}

void Scenes::Register(std::string name, Builder build) {
    Current().scenes_[std::move(name)] = std::move(build);
}

void Scenes::LoadScene(std::string_view name) {
    Scenes& scenes = Current();
    if (scenes.scenes_.find(name) == scenes.scenes_.end()) {
        Debug::LogError("There is no scene named \"" + std::string(name) + "\"");
        return;
    }
    // A second request before the load is applied replaces the first.
    scenes.pending_ = std::string(name);
    scenes.hasPending_ = true;
}

const std::string& Scenes::ActiveSceneName() {
    return Current().active_;
}

bool Scenes::HasPendingLoad() {
    return Current().hasPending_;
}

void Scenes::ApplyPendingLoad() {
    if (!hasPending_) return;
    // Lowered before the builder runs, so a load the builder itself requests survives until the
    // next frame.
    hasPending_ = false;
    World::Current().ClearScene();
    active_ = pending_;
    // The builder may register scenes; hold our own copy of it.
    const Builder build = scenes_.find(active_)->second;
    BuildScope scope;
    build();
}

}  // namespace lf
