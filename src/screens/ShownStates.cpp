/*
 * Compares the controllers' state with the widgets after each frame's updates and corrects what
 * differs. It only reads the model, so code that changes the model need not notify these widgets.
 * A missing controller or widget skips its own part.
 */
#include "screens/ShownStates.h"

#include "core/ClothingController.h"
#include "core/ColorController.h"
#include "core/RootController.h"
#include "core/Scene.h"
#include "core/UndoRedoController.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "screens/CircleButton.h"
#include "screens/ColorCell.h"

namespace Main::View {

void ShownStates::LateUpdate() {
    Scene* root = scene();
    Controller::RootController* ctrl = root ? root->controller : nullptr;
    if (!ctrl) return;
    // The button is touched only when its mark differs from the model, so it is not marked again
    // every frame.
    if (clothingButton && ctrl->clothing && clothingButton->isMarked != ctrl->clothing->clothingOn) {
        if (ctrl->clothing->clothingOn) {
            clothingButton->MarkSelected();
        } else {
            clothingButton->MarkDeselected();
        }
    }
    if (ctrl->undoRedo) {
        ShowEnabled(undoButton, ctrl->undoRedo->CanUndo());
        ShowEnabled(redoButton, ctrl->undoRedo->CanRedo());
    }
    MarkPaintColour();
}

void ShownStates::ShowEnabled(CircleButton* button, bool enabled) {
    if (!button) return;
    Engine::SceneObject& object = button->gameObject();
    if (auto* clickable = object.GetComponent<Engine::Button>(); clickable && clickable->interactable() != enabled)
        clickable->SetInteractable(enabled);
    // The glyph fades with the button.
    if (auto* icon = object.GetComponentInChildren<Engine::Text>()) icon->color.a = enabled ? 1.0f : kDisabledAlpha;
}

void ShownStates::MarkPaintColour() {
    if (!paletteCells || !paletteMark) return;
    Scene* root = scene();
    Controller::ColorController* paint = root && root->controller ? root->controller->color : nullptr;
    ColorCell* current = nullptr;
    if (paint) {
        // Compared as Color32, so float differences too small to change a channel's rounded value
        // still match.
        const Engine::Color32 wanted = paint->currentColor.ToColor32();
        for (ColorCell* cell : *paletteCells) {
            if (cell && cell->color.ToColor32() == wanted) {
                // The first match wins: if two cells share the colour, the ring goes to the
                // earlier one.
                current = cell;
                break;
            }
        }
    }
    Engine::SceneObject& mark = paletteMark->gameObject();
    if (!current) {
        if (mark.activeSelf()) mark.SetActive(false);
        return;
    }
    // Passing false keeps the ring's local placement, so it sits the same way in whichever cell it
    // moves to.
    if (paletteMark->parent() != &current->transform()) paletteMark->SetParent(&current->transform(), false);
    if (!mark.activeSelf()) mark.SetActive(true);
}

}  // namespace Main::View
