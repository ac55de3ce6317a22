#pragma once
// Asks for the platform's runtime permissions at start: external storage, then the camera.

#include <string_view>

#include "engine/core/Component.h"

namespace KorvelSdk {

class PermissionManager : public Engine::Component {
public:
    static constexpr const char* kExternalStorage = "android.permission.WRITE_EXTERNAL_STORAGE";
    static constexpr const char* kCamera = "android.permission.CAMERA";
    static constexpr const char* kContacts = "android.permission.READ_CONTACTS";

    // The runtime's manager; nullptr while none lives.
    static PermissionManager* Instance(Engine::Runtime& runtime);

    void GetExternalStoragePermission();
    void GetCameraPermission();
    void GetContactsPermission();

protected:
    void Awake() override;
    void Start() override;

private:
    void Request(std::string_view permission);
};

}  // namespace KorvelSdk
