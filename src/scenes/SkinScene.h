#pragma once
// Skin editing in the editor scene: the random-name and permission controllers, the character's
// reports to the dialogs, the undo of the skin's strokes in body mode, the character's named
// operations and its part of the state dump.

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "scenes/EditorScene.h"

namespace Scenes {

struct EditorParts;

// Builds the two controllers, connects the character and registers its operations; called once
// the screens and the other operations exist.
void SetUpSkinEditing(Engine::Runtime& runtime, EditorParts& parts, const EditorOptions& options);

const std::vector<OperationInfo>& SkinOperationList();

nlohmann::json SkinState(const EditorParts& parts);

}  // namespace Scenes
