#include "screens/MasterCanvas.h"

#include "core/BucketController.h"
#include "core/CameraController.h"
#include "core/Cape.h"
#include "core/DropperController.h"
#include "core/EraserController.h"
#include "core/PencilController.h"
#include "core/RootController.h"
#include "core/RootView.h"
#include "core/Scene.h"
#include "core/SoundController.h"
#include "core/UndoRedoController.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "screens/CircleButton.h"

namespace Main::View {

namespace {
Controller::RootController* Controllers(const Scene* root) { return root ? root->controller : nullptr; }

void SetObjectActive(Engine::Component* component, bool active) {
    if (component) component->gameObject().SetActive(active);
}
}  // namespace

void MasterCanvas::Start() {
    InitButtonGroup();
    InitFirstMode();
}

void MasterCanvas::UpdateButtonColor(Engine::Color color) {
    if (buttonColor) buttonColor->color = color;
}

void MasterCanvas::InitButtonGroup() {
    toggleGroup = {buttonPencil, buttonBucket, buttonDropper, buttonEraser, buttonRotate};
}

void MasterCanvas::InitFirstMode() {
    DeselectAll();
    if (buttonPencil) buttonPencil->Mark(true);
    DisableGroupControllers();
    if (auto* controllers = Controllers(scene())) SetObjectActive(controllers->pencil, true);
}

void MasterCanvas::DeselectAll() {
    for (CircleButton* button : toggleGroup) {
        if (button) button->Mark(false);
    }
}

void MasterCanvas::DisableGroupControllers() {
    auto* controllers = Controllers(scene());
    if (!controllers) return;
    SetObjectActive(controllers->pencil, false);
    SetObjectActive(controllers->bucket, false);
    SetObjectActive(controllers->dropper, false);
    SetObjectActive(controllers->eraser, false);
}

void MasterCanvas::Click() {
    auto* controllers = Controllers(scene());
    if (controllers && controllers->sound) controllers->sound->PlayClickSound();
}

void MasterCanvas::SelectTool(CircleButton* button, Engine::Component* tool) {
    Click();
    DeselectAll();
    if (button) button->Mark(true);
    DisableGroupControllers();
    SetObjectActive(tool, true);
}

void MasterCanvas::ClickButtonPencil() {
    auto* c = Controllers(scene());
    SelectTool(buttonPencil, c ? c->pencil : nullptr);
}

void MasterCanvas::ClickButtonBucket() {
    auto* c = Controllers(scene());
    SelectTool(buttonBucket, c ? c->bucket : nullptr);
}

void MasterCanvas::ClickButtonDropper() {
    auto* c = Controllers(scene());
    SelectTool(buttonDropper, c ? c->dropper : nullptr);
}

void MasterCanvas::ClickButtonEraser() {
    auto* c = Controllers(scene());
    SelectTool(buttonEraser, c ? c->eraser : nullptr);
}

void MasterCanvas::ClickButtonRotate() { SelectTool(buttonRotate, nullptr); }

void MasterCanvas::ClickButtonZoomIn() {
    Click();
    auto* c = Controllers(scene());
    if (c && c->camera) c->camera->ZoomIn();
}

void MasterCanvas::ClickButtonZoomOut() {
    Click();
    auto* c = Controllers(scene());
    if (c && c->camera) c->camera->ZoomOut();
}

void MasterCanvas::ClickButtonUndo() {
    Click();
    auto* c = Controllers(scene());
    if (c && c->undoRedo) c->undoRedo->Undo();
}

void MasterCanvas::ClickButtonRedo() {
    Click();
    auto* c = Controllers(scene());
    if (c && c->undoRedo) c->undoRedo->Redo();
}

void MasterCanvas::GridsOnOff(CircleButton* CB) {
    Scene* root = scene();
    Cape* cape = root && root->view ? root->view->cape : nullptr;
    if (!CB || !cape) return;
    bool wasOn = CB->marked();
    cape->OnClickGridOnOff(!wasOn);
    CB->Mark(!wasOn);
}

}  // namespace Main::View
