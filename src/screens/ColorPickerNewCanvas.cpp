#include "screens/ColorPickerNewCanvas.h"

#include "core/ColorController.h"
#include "core/DropperController.h"
#include "core/RootController.h"
#include "core/Scene.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"

namespace Main::View {

namespace {

Controller::ColorController* ColorControllerOf(const Scene* root) {
    return root && root->controller ? root->controller->color : nullptr;
}

// "#" and the digits (built by hand: GCC 12 warns falsely on "#" + std::string).
std::string Hashed(std::string_view digits) {
    std::string text;
    text.reserve(digits.size() + 1);
    text.push_back('#');
    text.append(digits);
    return text;
}

}  // namespace

std::string ColorPickerNewCanvas::ColorToHex(Engine::Color color) { return Engine::ColorToHex(color); }

void ColorPickerNewCanvas::ShowText(Engine::Color color) {
    if (colorImage) colorImage->color = color;
    if (colorInput) colorInput->SetTextWithoutNotify(Hashed(ColorToHex(color)));
    currentColor = color;
}

void ColorPickerNewCanvas::SyncOutsideColor(Engine::Color color) {
    ShowText(color);
    if (colorPicker) {
        colorPicker->color = color;
        colorPicker->UpdateUI();
    }
}

void ColorPickerNewCanvas::SetColor(Engine::Color color) { ShowText(color); }

void ColorPickerNewCanvas::ApplyHexInput(const std::string& text) {
    auto parsed = Engine::ParseHtmlColor(!text.empty() && text.front() == '#' ? text : Hashed(text));
    // Eight digits would carry an alpha the field never shows; only six are taken.
    if (!parsed || text.size() != (text.front() == '#' ? 7u : 6u)) {
        ShowText(currentColor);
        return;
    }
    parsed->a = currentColor.a;
    SyncOutsideColor(*parsed);
}

void ColorPickerNewCanvas::PreviewHexInput(const std::string& text) {
    const bool hashed = !text.empty() && text.front() == '#';
    if (text.size() != (hashed ? 7u : 6u)) return;
    auto parsed = Engine::ParseHtmlColor(hashed ? text : Hashed(text));
    if (!parsed) return;
    parsed->a = currentColor.a;
    // The swatch and the picker follow; the text stays as typed until the edit ends.
    if (colorImage) colorImage->color = *parsed;
    if (colorPicker) {
        colorPicker->color = *parsed;
        colorPicker->UpdateUI();
    }
}

void ColorPickerNewCanvas::ClickButtonOk() {
    if (auto* controller = ColorControllerOf(scene())) controller->ConfirmColorPicker();
}

void ColorPickerNewCanvas::ClickButtonCancel() {
    if (auto* controller = ColorControllerOf(scene())) controller->CancelColorPicker();
}

void ColorPickerNewCanvas::BeginEyedropper() {
    if (!gameObject().activeSelf()) return;
    armed = true;
    if (card) card->SetActive(false);
    if (eyedropperLayer) eyedropperLayer->SetActive(true);
}

void ColorPickerNewCanvas::EndEyedropper() {
    armed = false;
    if (eyedropperLayer) eyedropperLayer->SetActive(false);
    if (card) card->SetActive(true);
}

void ColorPickerNewCanvas::OnPointerDown(const Engine::PointerEventData&) {
    // Presses on the card's background land here too; only the armed catcher takes them.
    if (!armed) return;
    Scene* root = scene();
    Controller::DropperController* dropper = root && root->controller ? root->controller->dropper : nullptr;
    if (auto picked = dropper ? dropper->ColorUnderPointer() : std::nullopt) {
        SyncOutsideColor(*picked);
    }
    EndEyedropper();
}

void ColorPickerNewCanvas::Update() {
    if (armed && runtime().GetService<Engine::Input>().GetMouseButtonDown(1)) EndEyedropper();
}

void ColorPickerNewCanvas::OnDisable() {
    // Closed while armed (a script, a confirm key): the card is there when it opens again.
    if (armed) EndEyedropper();
}

}  // namespace Main::View
