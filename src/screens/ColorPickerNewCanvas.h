#pragma once
// The free colour picker screen: the picker control, a swatch and a hex field showing the colour
// it holds, and the control's eyedropper. The screen's colour becomes the paint colour only
// through the colour controller's confirm.
//
// Eyedropper: while armed the card steps aside for a full-screen catcher with a hint; a press on
// a tile of the model takes the tile's colour (as the dropper tool reads it), a press anywhere
// else, a right-click or the hint's Cancel just brings the card back.

#include <string>

#include "core/SceneElement.h"
#include "engine/gfx/Color.h"
#include "engine/ui/PointerHandler.h"

namespace Engine {
class ColorPicker;
class Image;
class InputField;
class SceneObject;
}  // namespace Engine

namespace Main::View {

class ColorPickerNewCanvas : public SceneElement, public Engine::PointerHandler {
public:
    // Authored.
    Engine::ColorPicker* colorPicker = nullptr;
    Engine::Image* colorImage = nullptr;             // the swatch showing currentColor
    Engine::InputField* colorInput = nullptr;        // "#" and six hex digits
    Engine::SceneObject* card = nullptr;             // hidden while the eyedropper is armed
    Engine::SceneObject* eyedropperLayer = nullptr;  // shown while it is armed

    Engine::Color currentColor = Engine::Color::White();

    // A colour chosen elsewhere (a palette cell, the dropper, the paint colour at start): the
    // screen and the control show it.
    void SyncOutsideColor(Engine::Color color);
    // The control's colour changed: the screen follows, the control is left as it is.
    void SetColor(Engine::Color color);
    // The hex field's text, "#RRGGBB" or "RRGGBB": taken with the current alpha; anything else
    // puts the current colour's text back.
    void ApplyHexInput(const std::string& text);
    // Shows a colour typed in full (six digits, with or without "#") on the swatch and the picker
    // at once; the paint colour changes when the edit ends.
    void PreviewHexInput(const std::string& text);
    static std::string ColorToHex(Engine::Color color);

    void ClickButtonOk();
    void ClickButtonCancel();

    void BeginEyedropper();
    void EndEyedropper();
    bool eyedropperArmed() const { return armed; }

    void OnPointerDown(const Engine::PointerEventData& data) override;

protected:
    void Update() override;
    void OnDisable() override;

private:
    void ShowText(Engine::Color color);

    bool armed = false;
};

}  // namespace Main::View
