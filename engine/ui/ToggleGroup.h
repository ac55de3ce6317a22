#pragma once
// Keeps at most one of its toggles on, and exactly one unless allowSwitchOff: when it starts with
// none on, it turns the first on.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"

namespace Engine {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    // The toggles that are on (one, unless the group was just built that way).
    std::vector<Toggle*> ActiveToggles() const;
    // The registered toggles, in the order they joined.
    std::vector<Toggle*> toggles() const;
    // Even when switching off is not allowed.
    void SetAllTogglesOff(bool notify = true);

protected:
    void Start() override { EnsureValidState(); }

private:
    friend class Toggle;

    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    void NotifyToggleOn(Toggle& toggle, bool notify);
    void EnsureValidState();

    std::vector<WeakRef<Toggle>> members;
};

}  // namespace Engine
