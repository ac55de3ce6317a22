#pragma once
// Tells subscribers when the app goes to the background and comes back: the window backend raises
// it when the window is minimised or hidden and when it is restored.

#include <utility>

#include "engine/core/HandlerList.h"
#include "engine/core/Service.h"

namespace Engine {
class Runtime;
}

namespace Engine::Sandbox {

enum class AppState { Foreground, Background };
const char* AppStateName(AppState state);  // "Foreground", "Background"

class AppStateNotifier : public Service {
public:
    using Handler = HandlerList<AppState>::Handler;
    using HandlerId = HandlerList<AppState>::HandlerId;

    explicit AppStateNotifier(Runtime&) {}

    HandlerId Subscribe(Handler handler) { return handlers.Add(std::move(handler)); }
    void Unsubscribe(HandlerId id) { handlers.Remove(id); }
    // Raised only on a change of state. A handler subscribed meanwhile is called from the next change
    // on; one unsubscribed meanwhile is not called again.
    void Notify(AppState state);
    AppState state() const { return current; }

private:
    HandlerList<AppState> handlers;
    AppState current = AppState::Foreground;
};

}  // namespace Engine::Sandbox
