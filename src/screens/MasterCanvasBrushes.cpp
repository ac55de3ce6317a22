// The main screen's brush tools: a second tool column in the same group as the four tools.

#include "core/RectangleController.h"
#include "core/RootController.h"
#include "core/ToneBrushController.h"
#include "engine/core/SceneObject.h"
#include "screens/CircleButton.h"
#include "screens/MasterCanvas.h"

namespace Main::View {

namespace {

// Switches off the tool's whole scene object, not just the component; a tool that was not supplied
// is skipped.
void Deactivate(Engine::Component* component) {
    if (component) component->gameObject().SetActive(false);
}

}  // namespace

void MasterCanvas::DeselectBrushTools() {
    // The slots start out null, so an entry without a button is passed over.
    for (CircleButton* button : brushToolButtons) {
        if (button) button->MarkDeselected();
    }
}

void MasterCanvas::DisableBrushTools() {
    if (!ctrl) return;
    Deactivate(ctrl->rectangle);
    Deactivate(ctrl->darken);
    Deactivate(ctrl->lighten);
    Deactivate(ctrl->noise);
}

// The slot numbers follow the order of brushToolButtons: 0 rectangle, 1 darken, 2 lighten, 3
// noise. Without a controller the tool goes to SelectTool as null.
void MasterCanvas::ClickButtonRectangle() { SelectTool(brushToolButtons[0], ctrl ? ctrl->rectangle : nullptr); }
void MasterCanvas::ClickButtonDarken() { SelectTool(brushToolButtons[1], ctrl ? ctrl->darken : nullptr); }
void MasterCanvas::ClickButtonLighten() { SelectTool(brushToolButtons[2], ctrl ? ctrl->lighten : nullptr); }
void MasterCanvas::ClickButtonNoise() { SelectTool(brushToolButtons[3], ctrl ? ctrl->noise : nullptr); }

}  // namespace Main::View
