#pragma once
// Keeps what the main screen shows true to the model each frame: the outer-layer button is marked
// while the layer is on, undo and redo look disabled while there is nothing to undo or redo, and
// the palette rings the paint colour.

#include <vector>

#include "core/SceneElement.h"

namespace Engine {
class Transform;
}

namespace Main::View {

class CircleButton;
class ColorCell;

class ShownStates : public SceneElement {
public:
    CircleButton* clothingButton = nullptr;
    CircleButton* undoButton = nullptr;
    CircleButton* redoButton = nullptr;
    // The palette's cells and the ring that goes onto the one with the paint colour.
    const std::vector<ColorCell*>* paletteCells = nullptr;
    Engine::Transform* paletteMark = nullptr;

    static constexpr float kDisabledAlpha = 0.35f;

protected:
    void LateUpdate() override;

private:
    void ShowEnabled(CircleButton* button, bool enabled);
    void MarkPaintColour();
};

}  // namespace Main::View
