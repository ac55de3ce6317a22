/*
 * Keeps the current app state and raises the handlers on a change, storing the state first so that
 * handlers read the new one.
 */
#include "engine/sandbox/AppStateNotifier.h"

#include "engine/core/Log.h"

namespace Engine::Sandbox {

const char* AppStateName(AppState state) { return state == AppState::Background ? "Background" : "Foreground"; }

void AppStateNotifier::Notify(AppState state) {
    if (state == current) return;
    current = state;
    Log::Info("[sandbox ads] app state: {}", AppStateName(state));
    handlers.Raise(state);
}

}  // namespace Engine::Sandbox
