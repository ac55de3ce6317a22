/*
 * Registers the component with the EventSystem while it is enabled; the lookup on disable
 * tolerates the service being absent.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"

namespace Engine {

void LayoutElement::OnEnable() { runtime().GetService<EventSystem>().Register(*this); }

void LayoutElement::OnDisable() {
    if (auto* events = runtime().FindService<EventSystem>()) events->Unregister(*this);
}

}  // namespace Engine
