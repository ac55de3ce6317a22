#pragma once
// The colour screens: the chooser between palette and picker, the palette of 56 colours, and the
// free colour picker (all start hidden).

#include <vector>

#include "scenes/EditorParts.h"
#include "scenes/EditorScene.h"

namespace Scenes {

struct UiKit;

void BuildColorScreens(const UiKit& ui, EditorParts& parts);
// Registers the operations of ColorOperationList().
void RegisterColorOperations(Engine::Runtime& runtime, const EditorParts& parts);
const std::vector<OperationInfo>& ColorOperationList();

}  // namespace Scenes
