#pragma once
// The state dump's part for the mouse camera and the recent designs.

#include <nlohmann/json_fwd.hpp>

namespace Engine {
class Runtime;
}

namespace Scenes {

struct EditorParts;

// Adds orbitCamera.mouseDrag / panOffset / zooming (after the orbit camera's own fields) and
// recentDesigns.
void AddDesktopState(Engine::Runtime& runtime, const EditorParts& parts, nlohmann::json& state);

}  // namespace Scenes
