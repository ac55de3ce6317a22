#pragma once
// The palette screen: the grid of colour cells, a way on to the free picker, and a way back.

#include "core/SceneElement.h"

namespace Main::View {

class ColorGridCanvas : public SceneElement {
public:
    void ClickButtonCancel();
    // Closes the palette and opens the free picker (on the colour it already holds).
    void ClickButtonMoreColor();
};

}  // namespace Main::View
