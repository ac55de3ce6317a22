#pragma once
// The editor's part of the automation script's state dump: the body parts, the layout, the paint
// colour, the active tool, the undo and redo stacks, the orbit camera, the dialogs, the menu, the
// rating prompt, the success pop-up and the toasts on screen.

#include "scenes/StateSource.h"
#include "engine/core/Component.h"
#include "scenes/EditorParts.h"

namespace Scenes {

class EditorStateReport : public Engine::Component, public StateSource {
public:
    EditorParts parts;

    void AddToDump(nlohmann::json& state) const override;
};

// The tool whose object is active: "pencil", "bucket", "eraser", "dropper", or "none" (turn mode).
const char* ActiveToolName(const EditorParts& parts);

}  // namespace Scenes
