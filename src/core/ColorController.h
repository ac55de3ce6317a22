#pragma once
// Holds the paint colour and opens and closes the free colour picker.

#include <string_view>

#include "core/SceneElement.h"
#include "engine/gfx/Color.h"

namespace Main::Controller {

class ColorController : public SceneElement {
public:
    Engine::Color currentColor = Engine::Color::White();

    // Six hexadecimal digits, red, green, blue; alpha 1. Used on the fixed default colour only.
    static Engine::Color HexToColor(std::string_view hex);
    void UpdateCurrentColor(Engine::Color color);
    void SetColor(Engine::Color color) { UpdateCurrentColor(color); }
    void OpenColorPicker();
    void CancelColorPicker();
    void ConfirmColorPicker();

protected:
    void Start() override;
};

}  // namespace Main::Controller
