/*
 * Lists the action with the event system while enabled; disabling looks the service up without
 * requiring it.
 */
#include "engine/ui/EscapeAction.h"

#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"

namespace Engine {

void EscapeAction::OnEnable() { runtime().GetService<EventSystem>().Register(*this); }

void EscapeAction::OnDisable() {
    if (auto* events = runtime().FindService<EventSystem>()) events->Unregister(*this);
}

}  // namespace Engine
