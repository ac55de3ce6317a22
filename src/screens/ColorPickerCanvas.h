#pragma once
// The simple colour panel of the picker family: a swatch and a hex field (six digits, no "#")
// showing the colour it holds, either of them optional. It shows its own colour when it starts.

#include <string>

#include "core/SceneElement.h"
#include "engine/gfx/Color.h"

namespace Engine {
class Image;
class InputField;
}  // namespace Engine

namespace Main::View {

class ColorPickerCanvas : public SceneElement {
public:
    Engine::Color currentColor = Engine::Color::White();
    Engine::Image* colorImage = nullptr;       // authored, may be absent
    Engine::InputField* colorInput = nullptr;  // authored, may be absent

    void UpdateColor(Engine::Color color);
    static std::string ColorToHex(Engine::Color color);

    // The same as the free picker's buttons: through the colour controller.
    void ClickButtonOk();
    void ClickButtonCancel();

protected:
    void Start() override;
};

}  // namespace Main::View
