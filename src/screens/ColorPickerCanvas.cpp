/*
 * Keeps one colour in step with an optional swatch and hex field. Start pushes the initial colour
 * through UpdateColor, and OK and Cancel leave the decision to the colour controller without
 * touching the colour held here.
 */
#include "screens/ColorPickerCanvas.h"

#include "core/ColorController.h"
#include "core/RootController.h"
#include "core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "screens/ColorPickerNewCanvas.h"

namespace Main::View {

namespace {

Controller::ColorController* ColorControllerOf(const Scene* root) {
    return root && root->controller ? root->controller->color : nullptr;
}

}  // namespace

std::string ColorPickerCanvas::ColorToHex(Engine::Color color) { return ColorPickerNewCanvas::ColorToHex(color); }

void ColorPickerCanvas::Start() { UpdateColor(currentColor); }

void ColorPickerCanvas::UpdateColor(Engine::Color color) {
    currentColor = color;
    if (colorImage) colorImage->color = color;
    // Set without notifying, so showing a colour is not taken for an edit by the user.
    if (colorInput) colorInput->SetTextWithoutNotify(ColorToHex(color));
}

void ColorPickerCanvas::ClickButtonOk() {
    if (auto* controller = ColorControllerOf(scene())) controller->ConfirmColorPicker();
}

void ColorPickerCanvas::ClickButtonCancel() {
    if (auto* controller = ColorControllerOf(scene())) controller->CancelColorPicker();
}

}  // namespace Main::View
