/*
 * Requests runtime permissions through the platform's permission service and writes the outcome to
 * the log. Awake claims the slot that Instance reads, then Start makes the first two requests. The
 * public getters differ only in the permission name they hand to Request.
 */
#include "promo/connectivity/PermissionManager.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SingleInstance.h"
#include "engine/platform/Permissions.h"

namespace KorvelSdk {

PermissionManager* PermissionManager::Instance(Engine::Runtime& runtime) {
    return Engine::SingleInstance<PermissionManager>::Get(runtime);
}

void PermissionManager::Awake() { Engine::SingleInstance<PermissionManager>::Claim(runtime(), this); }

void PermissionManager::Start() {
    GetExternalStoragePermission();
    GetCameraPermission();
}

void PermissionManager::GetExternalStoragePermission() { Request(kExternalStorage); }
void PermissionManager::GetCameraPermission() { Request(kCamera); }
// Start does not ask for this one; it takes an explicit call.
void PermissionManager::GetContactsPermission() { Request(kContacts); }

void PermissionManager::Request(std::string_view permission) {
    // The state ends in the log: it is neither stored nor returned to the caller.
    Engine::PermissionState state = runtime().GetService<Engine::Permissions>().Request(permission);
    if (state == Engine::PermissionState::Granted) {
        // The same text for every permission.
        Engine::Log::Info("We have permission to access external storage!");
    } else {
        Engine::Log::Info("Permission state: {}", Engine::PermissionStateName(state));
    }
}

}  // namespace KorvelSdk
