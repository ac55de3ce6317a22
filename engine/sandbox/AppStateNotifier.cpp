#include "engine/sandbox/AppStateNotifier.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Engine::Sandbox {

const char* AppStateName(AppState state) { return state == AppState::Background ? "Background" : "Foreground"; }

AppStateNotifier::HandlerId AppStateNotifier::Subscribe(Handler handler) {
    handlers.push_back({++lastId, std::move(handler)});
    return lastId;
}

void AppStateNotifier::Unsubscribe(HandlerId id) {
    std::erase_if(handlers, [id](const Entry& entry) { return entry.id == id; });
}

void AppStateNotifier::Notify(AppState state) {
    if (state == current) return;
    current = state;
    Log::Info("[sandbox ads] app state: {}", AppStateName(state));
    // By id, not by position: a handler may subscribe or unsubscribe others while it runs.
    std::vector<HandlerId> ids;
    ids.reserve(handlers.size());
    for (const Entry& entry : handlers) ids.push_back(entry.id);
    for (HandlerId id : ids) {
        auto it = std::find_if(handlers.begin(), handlers.end(), [id](const Entry& entry) { return entry.id == id; });
        if (it == handlers.end()) continue;  // unsubscribed by an earlier handler
        Handler handler = it->handler;       // the entry may go while it runs
        handler(state);
    }
}

}  // namespace Engine::Sandbox
