#pragma once
// The first scene (build index 0): the app's name over the default background, a bar that fills
// while the app gets ready, then "Click to continue"; a click anywhere, Return or Space opens the
// editor. The SDK's loading overlay looks the same and goes away instead.

#include <vector>

#include "scenes/EditorScene.h"

namespace Engine {
class Runtime;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Scenes {

// Builds scene 0 inside the caller's build batch (Runtime::RegisterScene does this).
void BuildLoadingScene(Engine::Runtime& runtime);
// The SDK's full-screen loading overlay under `parent` (a KorvelSdkManager::ScreenTemplate).
Engine::SceneObject& BuildSdkLoadingPanel(Engine::Runtime& runtime, Engine::Transform* parent);
// The operations the two register.
const std::vector<OperationInfo>& LoadingOperationList();

}  // namespace Scenes
