#pragma once
// The animated preview in the editor scene: the character and what it wears, body mode's preview
// and skin-painting faces with their buttons, where the skin screens send their choices, the
// export dialog's character mode, the named operations and the preview's part of the state dump.

#include <vector>

#include "scenes/EditorScene.h"

namespace Scenes {

struct EditorParts;

// Called once the screens, the character and the skin operations exist.
void BuildPreview(Engine::Runtime& runtime, EditorParts& parts, const EditorOptions& options);

const std::vector<OperationInfo>& PreviewOperationList();

}  // namespace Scenes
