#pragma once
// Holds the paint colour and opens and closes the free colour picker.

#include <functional>
#include <string_view>

#include "core/SceneElement.h"
#include "engine/core/HandlerList.h"
#include "engine/gfx/Color.h"

namespace Engine {
class SceneObject;
}

namespace Main::Controller {

class ColorController : public SceneElement {
public:
    Engine::Color currentColor = Engine::Color::White();

    // Wired by the scene design: the free colour picker's screen and the colour it holds.
    Engine::SceneObject* colorPicker = nullptr;
    std::function<Engine::Color()> pickerColor;
    // Raised with the new paint colour whenever it changes.
    Engine::HandlerList<Engine::Color> currentColorChanged;
    // Raised when a colour chosen outside the free picker (at start, by the dropper) should show
    // in it.
    Engine::HandlerList<Engine::Color> outsideColorChosen;

    // Six hexadecimal digits, red, green, blue; alpha 1. Used on the fixed default colour only.
    static Engine::Color HexToColor(std::string_view hex);
    void UpdateCurrentColor(Engine::Color color);
    void SetColor(Engine::Color color) { UpdateCurrentColor(color); }
    void ShowInPicker(Engine::Color color) { outsideColorChosen.Raise(color); }
    void OpenColorPicker();
    void CancelColorPicker();
    void ConfirmColorPicker();

protected:
    void Start() override;
};

}  // namespace Main::Controller
