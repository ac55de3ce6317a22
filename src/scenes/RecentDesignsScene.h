#pragma once
// The recent designs in the editor scene: the history kept before every replacement of the
// design, its panel (a button and Ctrl+O), and the export success pop-up's file name and
// "Show in folder".

#include <vector>

#include "scenes/EditorScene.h"

namespace Scenes {

struct EditorParts;

// Needs the cape, the main screen and the rating prompts built.
void BuildRecentDesigns(Engine::Runtime& runtime, EditorParts& parts);
const std::vector<OperationInfo>& RecentDesignsOperationList();

}  // namespace Scenes
