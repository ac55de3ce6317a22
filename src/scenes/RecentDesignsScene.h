#pragma once
// The recent designs in the editor scene: the history kept before every replacement of the
// design, its panel (a button and Ctrl+O), and the export success pop-up's file name and
// "Show in folder".

#include <filesystem>
#include <vector>

#include "scenes/EditorScene.h"

namespace Scenes {

struct EditorParts;

// Needs the cape, the main screen and the rating prompts built.
void BuildRecentDesigns(Engine::Runtime& runtime, EditorParts& parts);
const std::vector<OperationInfo>& RecentDesignsOperationList();
// A gallery export that is not the cape's (a skin, the preview's skin) names its file in the
// success pop-up, and "Show in folder" shows that file's folder.
void NameSavedFile(const EditorParts& parts, const std::filesystem::path& file);

}  // namespace Scenes
