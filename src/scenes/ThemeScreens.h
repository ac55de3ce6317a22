#pragma once
// The background themes: the theme manager, the backdrop's materials and the theme panel.

#include <vector>

#include "scenes/EditorParts.h"
#include "scenes/EditorScene.h"

namespace Scenes {

struct UiKit;

void BuildThemes(const UiKit& ui, EditorParts& parts);
// Registers the operations of ThemeOperationList().
void RegisterThemeOperations(Engine::Runtime& runtime, const EditorParts& parts);
const std::vector<OperationInfo>& ThemeOperationList();

}  // namespace Scenes
