/*
 * Keeps one paint colour and announces it through two handler lists, one for the paint colour
 * itself and one for colours the free picker should show. The picker's screen is only switched on
 * and off; confirming also reads its colour and passes it through UpdateCurrentColor.
 */
#include "core/ColorController.h"

#include <charconv>

#include "core/RootController.h"
#include "core/Scene.h"
#include "core/SoundController.h"
#include "engine/core/SceneObject.h"

namespace Main::Controller {

namespace {

float HexByte(std::string_view hex, size_t at) {
    // Stays 0 when the text is too short for this pair, so a missing channel reads as 0. "3B"
    // gives 59 / 255, about 0.231.
    unsigned value = 0;
    if (hex.size() >= at + 2) std::from_chars(hex.data() + at, hex.data() + at + 2, value, 16);
    return float(value) / 255.0f;
}

}  // namespace

Engine::Color ColorController::HexToColor(std::string_view hex) {
    return {HexByte(hex, 0), HexByte(hex, 2), HexByte(hex, 4), 1.0f};
}

void ColorController::Start() {
    UpdateCurrentColor(HexToColor("3B99D8"));
    ShowInPicker(currentColor);
}

void ColorController::UpdateCurrentColor(Engine::Color color) {
    currentColor = color;
    currentColorChanged.Raise(currentColor);
}

void ColorController::OpenColorPicker() {
    if (colorPicker) colorPicker->SetActive(true);
}

void ColorController::CancelColorPicker() {
    Scene* root = scene();
    if (root && root->controller && root->controller->sound) root->controller->sound->PlayClickSound();
    if (colorPicker) colorPicker->SetActive(false);
}

void ColorController::ConfirmColorPicker() {
    if (!colorPicker) return;
    colorPicker->SetActive(false);
    if (pickerColor) UpdateCurrentColor(pickerColor());
}

}  // namespace Main::Controller
