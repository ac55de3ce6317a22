#pragma once
// Tells subscribers when the app goes to the background and comes back: the window backend raises
// it when the window is minimised or hidden and when it is restored.

#include <functional>
#include <vector>

#include "engine/core/Service.h"

namespace Engine {
class Runtime;
}

namespace Engine::Sandbox {

enum class AppState { Foreground, Background };
const char* AppStateName(AppState state);  // "Foreground", "Background"

class AppStateNotifier : public Service {
public:
    using Handler = std::function<void(AppState)>;
    using HandlerId = int;

    explicit AppStateNotifier(Runtime&) {}

    HandlerId Subscribe(Handler handler);
    void Unsubscribe(HandlerId id);
    // Raised only on a change of state. A handler subscribed meanwhile is called from the next change
    // on; one unsubscribed meanwhile is not called again.
    void Notify(AppState state);
    AppState state() const { return current; }

private:
    struct Entry {
        HandlerId id;
        Handler handler;
    };
    std::vector<Entry> handlers;
    HandlerId lastId = 0;
    AppState current = AppState::Foreground;
};

}  // namespace Engine::Sandbox
