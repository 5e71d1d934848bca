#pragma once

namespace content {

// The game's one scene, by the name the app loads first.
inline constexpr const char* kMainScene = "Main";

// Registers the game's scenes with the engine's scene manager.
void RegisterScenes();

// Builds the main scene's objects; RegisterScenes gives it to the scene manager.
void BuildMainScene();

// Whether the advert controller of scenes built from now on writes its diagnostic lines.
void SetAdvertDebugs(bool shown);

}  // namespace content
