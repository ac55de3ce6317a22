#pragma once
// Asks for the storage permission when the editor starts. The answer is not awaited: a refusal
// shows up later, when a write to external storage (the game's folder) fails.

#include "core/SceneElement.h"

namespace Engine {
class SceneObject;
}

namespace Main::Controller {

class PermissionController : public SceneElement {
public:
    static constexpr const char* kWritePermission = "android.permission.WRITE_EXTERNAL_STORAGE";

    Engine::SceneObject* dialog = nullptr;  // design reference only

    void RequestWritePermission();

protected:
    void Start() override;
};

}  // namespace Main::Controller
