#pragma once
// The fill tool's options strip and the row of recent colours on the main screen, their named
// operations, and their part of the state dump ("fill", "colorHistory").

#include <vector>

#include "scenes/EditorParts.h"
#include "scenes/EditorScene.h"

namespace Scenes {

// Builds both on the main screen, keeps the history fed from recorded strokes, and registers the
// operations of FillOperationList(). Runs after the main screen and the tools are built.
void BuildFillAndColorHistory(Engine::Runtime& runtime, EditorParts& parts);
const std::vector<OperationInfo>& FillOperationList();

}  // namespace Scenes
