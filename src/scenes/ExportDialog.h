#pragma once
// The export dialog: a card of the forms to export (starts hidden).

#include <vector>

#include "scenes/EditorParts.h"
#include "scenes/EditorScene.h"

namespace Scenes {

struct UiKit;

void BuildExportDialog(const UiKit& ui, EditorParts& parts);
// Registers the operations of ExportOperationList().
void RegisterExportOperations(Engine::Runtime& runtime, const EditorParts& parts);
const std::vector<OperationInfo>& ExportOperationList();

}  // namespace Scenes
