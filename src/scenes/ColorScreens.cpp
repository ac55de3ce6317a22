#include "scenes/ColorScreens.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "scenes/UiKit.h"
#include "screens/ColorPickerNewCanvas.h"

namespace Scenes {

namespace {

using Engine::SceneObject;

Main::View::ColorPickerNewCanvas& BuildColorPicker(const UiKit& ui) {
    SceneObject& object = ui.runtime.CreateObject("ColorPickerNew");
    SceneObject& card = ui.ModalPanel(object, {380.0f, 300.0f}, "Paint colour");
    auto& picker = object.AddComponent<Main::View::ColorPickerNewCanvas>();
    SceneObject& swatch = ui.runtime.CreateObject("Preview", &card.transform());
    ui.Place(swatch, {0.5f, 0.5f}, {0.0f, 20.0f}, {120.0f, 120.0f});
    picker.preview = &swatch.AddComponent<Engine::Image>(Engine::Sprite::Whole(ui.disc));
    picker.preview->raycastTarget = false;
    ui.TextButton(card.transform(), "Cancel", "Cancel", {-90.0f, -110.0f}, {150.0f, 44.0f},
                  "ColorController.CancelColorPicker", kButtonColor);
    ui.TextButton(card.transform(), "OK", "OK", {90.0f, -110.0f}, {150.0f, 44.0f}, "ColorController.ConfirmColorPicker",
                  kAccent);
    object.SetActive(false);
    return picker;
}

}  // namespace

void BuildColorScreens(const UiKit& ui, EditorParts& parts) { parts.colorPicker = &BuildColorPicker(ui); }

void RegisterColorOperations(Engine::Runtime&, const EditorParts&) {}

const std::vector<OperationInfo>& ColorOperationList() {
    static const std::vector<OperationInfo> list;
    return list;
}

}  // namespace Scenes
