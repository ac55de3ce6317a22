// Wires the main screen's truthful states: which buttons and palette cells ShownStates keeps
// in step with the model.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "scenes/EditorParts.h"
#include "scenes/UiKit.h"
#include "screens/ColorGrid.h"
#include "screens/ColorGridCanvas.h"
#include "screens/MasterCanvas.h"
#include "screens/ShownStates.h"

namespace Scenes {

void BuildShownStates(const UiKit& ui, EditorParts& parts) {
    Main::View::MasterCanvas* screen = parts.masterCanvas;
    if (!screen) return;
    auto& states = screen->gameObject().AddComponent<Main::View::ShownStates>();
    states.clothingButton = screen->buttonClothing;
    states.undoButton = screen->buttonUndo;
    states.redoButton = screen->buttonRedo;
    if (!parts.colorGridCanvas) return;
    auto* grid = parts.colorGridCanvas->gameObject().GetComponentInChildren<Main::View::Palette::ColorGrid>(true);
    if (!grid) return;
    // The ring starts beside the grid (not in it: the grid's layout would place it as a cell).
    Engine::Transform* card = grid->transform().parent();
    Engine::SceneObject& ring = ui.runtime.CreateObject("PaintColourMark", card);
    ring.AddComponent<Engine::RectTransform>().FillParent(-5.0f);
    auto& image = ring.AddComponent<Engine::Image>(Engine::Sprite::Whole(ui.ring));
    image.color = kAccent;
    image.raycastTarget = false;
    ring.SetActive(false);
    states.paletteCells = &grid->cells();
    states.paletteMark = &ring.transform();
}

}  // namespace Scenes
