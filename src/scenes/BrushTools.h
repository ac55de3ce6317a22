#pragma once
// The brush tools of the editor: the shared brush, the rectangle, darken, lighten and noise tools,
// their column beside the tool group, the tool options strip and their named operations.

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "scenes/EditorScene.h"

namespace Engine {
class Runtime;
class Transform;
}  // namespace Engine

namespace Scenes {

struct EditorParts;
struct UiKit;

// The brush and the four tools (inactive), under `controllers`, entered in the registry.
void AddBrushTools(Engine::Runtime& runtime, EditorParts& parts, Engine::Transform& controllers);
// The second tool column and the options strip on the main screen.
void BuildBrushControls(const UiKit& ui, EditorParts& parts);
void RegisterBrushOperations(Engine::Runtime& runtime, const EditorParts& parts);
const std::vector<OperationInfo>& BrushOperationList();
// The active brush tool's name ("rectangle", "darken", "lighten", "noise"), or null.
const char* ActiveBrushToolName(const EditorParts& parts);
// The state dump's "brush": size, mirror, crossEdges, rectangleFilled, noiseSeed and the active tool.
void AddBrushState(const EditorParts& parts, const char* activeTool, nlohmann::json& state);

}  // namespace Scenes
