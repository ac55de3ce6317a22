#pragma once
// The colour chooser the main screen's colour button opens: the palette, the free picker, or
// neither.

#include "core/SceneElement.h"

namespace Main::View {

class ColorOptionCanvas : public SceneElement {
public:
    void ClickButtonGrid();
    void ClickButtonGradient();
    void ClickButtonCancel();
};

}  // namespace Main::View
