#include "core/ColorController.h"

#include <charconv>

#include "core/RootController.h"
#include "core/RootView.h"
#include "core/Scene.h"
#include "core/SoundController.h"
#include "engine/core/SceneObject.h"
#include "screens/ColorPickerNewCanvas.h"
#include "screens/MasterCanvas.h"

namespace Main::Controller {

namespace {

float HexByte(std::string_view hex, size_t at) {
    unsigned value = 0;
    if (hex.size() >= at + 2) std::from_chars(hex.data() + at, hex.data() + at + 2, value, 16);
    return float(value) / 255.0f;
}

View::ColorPickerNewCanvas* Picker(const Scene* root) {
    return root && root->view ? root->view->colorPickerNew : nullptr;
}

}  // namespace

Engine::Color ColorController::HexToColor(std::string_view hex) {
    return {HexByte(hex, 0), HexByte(hex, 2), HexByte(hex, 4), 1.0f};
}

void ColorController::Start() {
    UpdateCurrentColor(HexToColor("3B99D8"));
    if (auto* picker = Picker(scene())) picker->SyncOutsideColor(currentColor);
}

void ColorController::UpdateCurrentColor(Engine::Color color) {
    currentColor = color;
    Scene* root = scene();
    if (root && root->view && root->view->masterCavas) root->view->masterCavas->UpdateButtonColor(currentColor);
}

void ColorController::OpenColorPicker() {
    if (auto* picker = Picker(scene())) picker->gameObject().SetActive(true);
}

void ColorController::CancelColorPicker() {
    Scene* root = scene();
    if (root && root->controller && root->controller->sound) root->controller->sound->PlayClickSound();
    if (auto* picker = Picker(root)) picker->gameObject().SetActive(false);
}

void ColorController::ConfirmColorPicker() {
    auto* picker = Picker(scene());
    if (!picker) return;
    picker->gameObject().SetActive(false);
    UpdateCurrentColor(picker->currentColor);
}

}  // namespace Main::Controller
