/*
 * Tracks pointer and press flags from the pointer events, derives one state from them on demand,
 * and pushes that state's colour to the target graphic after a change. A click needs a primary
 * press that arms it and a later click event that finds it still armed and interactable.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"

namespace Engine {

void Selectable::SetInteractable(bool value) {
    if (interactableFlag == value) return;
    interactableFlag = value;
    // Switching off during a press cancels the click for good, even if it is switched on again
    // before the release.
    if (!value) clickArmed = false;
    RefreshTint();
}

bool Selectable::IsInteractable() const { return interactableFlag && isActiveAndEnabled(); }

Selectable::State Selectable::currentState() const {
    // Disabled is tested first, so it wins over whatever the pointer flags say.
    if (!IsInteractable()) return State::Disabled;
    if (pointerDown && pointerInside) return State::Pressed;
    if (pointerInside) return State::Highlighted;
    return State::Normal;
}

Color Selectable::currentTint() const {
    switch (currentState()) {
        case State::Normal:
            return colors.normalColor;
        case State::Highlighted:
            return colors.highlightedColor;
        case State::Pressed:
            return colors.pressedColor;
        case State::Disabled:
            return colors.disabledColor;
    }
    return colors.normalColor;
}

void Selectable::RefreshTint() {
    if (Graphic* graphic = targetGraphic.get()) graphic->tint = currentTint();
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    pointerInside = true;
    RefreshTint();
}

void Selectable::OnPointerExit(const PointerEventData&) {
    pointerInside = false;
    RefreshTint();
}

void Selectable::OnPointerDown(const PointerEventData& data) {
    if (data.button != 0) return;
    pointerDown = true;
    clickArmed = IsInteractable();
    RefreshTint();
}

void Selectable::OnPointerUp(const PointerEventData& data) {
    if (data.button != 0) return;
    // clickArmed stays set here, because the click event comes after this one and still needs it.
    pointerDown = false;
    RefreshTint();
}

void Selectable::OnPointerClick(const PointerEventData& data) {
    if (data.button != 0 || !clickArmed || !IsInteractable()) return;
    // Disarmed before the callback, so one press gives at most one OnClick.
    clickArmed = false;
    OnClick();
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

void Selectable::OnEnable() { RefreshTint(); }

void Selectable::OnDisable() {
    pointerInside = false;
    pointerDown = false;
    clickArmed = false;
    // Written directly because RefreshTint would leave disabledColor on a widget that is not
    // interactable.
    if (Graphic* graphic = targetGraphic.get()) graphic->tint = colors.normalColor;
}

}  // namespace Engine
