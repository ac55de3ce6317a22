#pragma once
// The colour screens: the chooser between palette and picker, the palette of 56 colours, the free
// colour picker and the simple colour panel (all start hidden, each a modal card).

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "scenes/EditorParts.h"
#include "scenes/EditorScene.h"

namespace Scenes {

struct UiKit;

void BuildColorScreens(const UiKit& ui, EditorParts& parts);
// Registers the operations of ColorOperationList().
void RegisterColorOperations(Engine::Runtime& runtime, const EditorParts& parts);
const std::vector<OperationInfo>& ColorOperationList();

// For the state dump: {"option": shown, "palette": shown,
//                      "picker": {"visible", "hex" (the hex field), "currentColor": [r, g, b, a]}}.
nlohmann::json ColorScreensState(const EditorParts& parts);

}  // namespace Scenes
