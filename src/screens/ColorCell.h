#pragma once
// One colour of the palette. A tap makes it the paint colour, closes the palette and brings the
// free picker to it.

#include "core/SceneElement.h"
#include "engine/gfx/Color.h"

namespace Main::View {

class ColorCell : public SceneElement {
public:
    Engine::Color color = Engine::Color::Clear();

    // Stores the colour and shows it on the cell's own image.
    void SetColor(Engine::Color value);
    void ClickCell();
};

}  // namespace Main::View
