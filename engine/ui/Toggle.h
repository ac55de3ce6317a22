#pragma once
// An on/off switch (checkbox, radio button, tool choice). A click flips it; its graphic (the
// checkmark) is enabled while it is on. In a ToggleGroup, turning one on turns the others off,
// and unless the group allows switching off, the one that is on cannot be turned off by itself.

#include "engine/core/WeakRef.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace Engine {

class ToggleGroup;

class Toggle : public Selectable {
public:
    WeakRef<Graphic> graphic;
    UiEvent<bool> onValueChanged;  // with the new value, only when it changes

    bool isOn() const { return on; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    ToggleGroup* group() const { return groupRef.get(); }
    // It belongs to the group while it is enabled and active.
    void SetGroup(ToggleGroup* value);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override { ShowGraphic(); }  // graphic may be assigned after it woke
    void OnDisable() override;
    void OnClick() override { SetIsOn(!on); }

private:
    friend class ToggleGroup;

    void Set(bool value, bool notify);
    void ShowGraphic();
    void Join();
    void Leave();

    bool on = false;
    WeakRef<ToggleGroup> groupRef;
    WeakRef<ToggleGroup> joined;  // the group it is registered with
};

}  // namespace Engine
