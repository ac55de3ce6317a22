#pragma once
// The free colour picker screen. Here: the colour it holds and how it is brought to a colour
// chosen elsewhere; the picker control itself is built with the colour screens.

#include "core/SceneElement.h"
#include "engine/gfx/Color.h"

namespace Engine {
class Image;
}

namespace Main::View {

class ColorPickerNewCanvas : public SceneElement {
public:
    Engine::Image* preview = nullptr;  // authored: the swatch showing currentColor
    Engine::Color currentColor = Engine::Color::White();

    void SyncOutsideColor(Engine::Color color);
};

}  // namespace Main::View
