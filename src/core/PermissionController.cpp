/*
 * Requests the storage write permission at start unless it is already held. The state that the
 * request returns is only written to the log: nothing here branches on it or asks again.
 */
#include "core/PermissionController.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Permissions.h"

namespace Main::Controller {

void PermissionController::Start() {
    Engine::Log::Info("Start asking for permission.");
    if (!runtime().GetService<Engine::Permissions>().HasPermission(kWritePermission)) RequestWritePermission();
}

void PermissionController::RequestWritePermission() {
    Engine::PermissionState state = runtime().GetService<Engine::Permissions>().Request(kWritePermission);
    Engine::Log::Info("{}: {}", kWritePermission, Engine::PermissionStateName(state));
}

}  // namespace Main::Controller
