#pragma once
// The base of the widgets a person operates (buttons, toggles, input fields): whether it can be
// used now, its pointer state, and the colour its target graphic is tinted with in each state.
//
// State: Disabled while not interactable; Pressed while a press that began on it is held with the
// pointer over it; Highlighted while the pointer is over it; Normal otherwise. At every change the
// state's colour goes to targetGraphic's tint (call RefreshTint() after editing colors).

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/gfx/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace Engine {

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component, public PointerHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    // Unset when it wakes: the first Graphic on its own object.
    WeakRef<Graphic> targetGraphic;
    ColorBlock colors;

    bool interactable() const { return interactableFlag; }
    void SetInteractable(bool value);
    // Interactable, and enabled on an active object.
    bool IsInteractable() const;

    State currentState() const;
    Color currentTint() const;
    void RefreshTint();

    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;

protected:
    // Overrides must call these.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // A primary press and release on this widget, interactable from the press to the release.
    virtual void OnClick() {}

private:
    bool interactableFlag = true;
    bool pointerInside = false;
    bool pointerDown = false;
    bool clickArmed = false;  // pressed while interactable, not yet clicked
};

}  // namespace Engine
