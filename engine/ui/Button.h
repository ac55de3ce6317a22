#pragma once
// A push button: onClick runs once for each press that is released over the same button while it
// is interactable. A press released elsewhere, or one on a disabled button, does nothing.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace Engine {

class Button : public Selectable {
public:
    UiEvent<> onClick;

    // What a click does, for scripts and keyboard shortcuts: onClick, if interactable.
    void Click() {
        if (IsInteractable()) onClick.Invoke();
    }

protected:
    void OnClick() override { onClick.Invoke(); }
};

}  // namespace Engine
