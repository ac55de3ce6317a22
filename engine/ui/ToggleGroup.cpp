/*
 * Holds weak references to its toggles and settles which of them stays on, calling Toggle::Set on
 * the others, which in turn asks the group whether any toggle is still on.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace Engine {

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> result;
    for (const WeakRef<Toggle>& member : members) {
        if (Toggle* toggle = member.get()) result.push_back(toggle);
    }
    return result;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> result = toggles();
    std::erase_if(result, [](Toggle* toggle) { return !toggle->isOn(); });
    return result;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool allowed = allowSwitchOff;
    // Without lifting the rule, Set would turn the last toggle that is on straight back on.
    allowSwitchOff = true;
    for (Toggle* toggle : toggles()) toggle->Set(false, notify);
    allowSwitchOff = allowed;
}

void ToggleGroup::Register(Toggle& toggle) {
    if (std::find(members.begin(), members.end(), WeakRef<Toggle>(&toggle)) == members.end()) {
        members.emplace_back(&toggle);
    }
}

void ToggleGroup::Unregister(Toggle& toggle) {
    // References to toggles that no longer exist are swept out along with this one.
    std::erase_if(members, [&](const WeakRef<Toggle>& member) { return !member || member.get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    // The loop walks a copy, so listeners may change the membership meanwhile. The given toggle
    // must already be on: that is why the others, on asking AnyTogglesOn, are allowed to go off.
    for (Toggle* other : toggles()) {
        if (other != &toggle && other->isOn()) other->Set(false, notify);
    }
}

void ToggleGroup::EnsureValidState() {
    std::vector<Toggle*> on = ActiveToggles();
    if (on.empty()) {
        std::vector<Toggle*> all = toggles();
        if (!allowSwitchOff && !all.empty()) all.front()->SetIsOn(true);
    } else if (on.size() > 1) {
        // With several on, the one that joined first stays on.
        NotifyToggleOn(*on.front(), true);
    }
}

}  // namespace Engine
