/*
 * Sends each change of state through Set, where the joined group can refuse a switch-off or turn
 * the other toggles off before the graphic and the listeners learn of it.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace Engine {

void Toggle::Set(bool value, bool notify) {
    bool was = on;
    on = value;
    ToggleGroup* inGroup = joined.get();
    if (inGroup && inGroup->isActiveAndEnabled() && isActiveAndEnabled()) {
        // The new value is already stored, so AnyTogglesOn does not count a toggle going off. If
        // it was the only one on, it is turned back on, and the listeners hear nothing because the
        // value ends as it began.
        if (on || (!inGroup->AnyTogglesOn() && !inGroup->allowSwitchOff)) {
            on = true;
            inGroup->NotifyToggleOn(*this, notify);
        }
    }
    ShowGraphic();
    if (notify && on != was) onValueChanged.Invoke(on);
}

void Toggle::ShowGraphic() {
    if (Graphic* mark = graphic.get()) mark->SetEnabled(on);
}

void Toggle::SetGroup(ToggleGroup* value) {
    Leave();
    groupRef = value;
    if (isActiveAndEnabled()) Join();
}

void Toggle::Join() {
    ToggleGroup* target = groupRef.get();
    if (!target || joined.get() == target) return;
    joined = target;
    target->Register(*this);
    // Joining while on turns the other members off, and their listeners are told.
    if (on) target->NotifyToggleOn(*this, true);
}

void Toggle::Leave() {
    if (ToggleGroup* current = joined.get()) current->Unregister(*this);
    joined.reset();
}

void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    Join();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    Leave();
}

}  // namespace Engine
