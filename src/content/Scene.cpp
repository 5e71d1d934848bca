#include "content/Scene.h"

#include "platform/core/Scenes.h"

namespace content {

void RegisterScenes() { lf::SceneManager::Register(kMainScene, [] {}); }

}  // namespace content
