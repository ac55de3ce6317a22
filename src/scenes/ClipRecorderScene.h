#pragma once
// Recording a clip of the 3D view in the editor scene: the recorder with the turntable as its
// subject, its round button in the top row and Ctrl+R, the progress panel (Cancel, Escape), the
// "Saved!" pop-up or the error dialog at its end, and its part of the state dump.

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "scenes/EditorScene.h"

namespace Engine {
class Runtime;
}

namespace Scenes {

struct EditorParts;

// Needs the main screen, the orbit camera, the dialogs and the rating prompts built.
void BuildClipRecorder(Engine::Runtime& runtime, EditorParts& parts);
const std::vector<OperationInfo>& ClipRecorderOperationList();
// {"active", "progress", "lastFiles", "lastError"}; null without a recorder.
nlohmann::json ClipRecorderState(Engine::Runtime& runtime);

}  // namespace Scenes
