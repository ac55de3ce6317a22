#pragma once
// The mouse camera beside the orbit camera: its controller, the reset button, the view keys and
// the named operations they call.

#include <vector>

#include "scenes/EditorScene.h"

namespace Scenes {

struct EditorParts;

// Needs the orbit camera and the main screen built.
void BuildMouseCamera(Engine::Runtime& runtime, EditorParts& parts);
const std::vector<OperationInfo>& MouseCameraOperationList();

}  // namespace Scenes
