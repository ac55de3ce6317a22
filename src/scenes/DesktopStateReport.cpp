/*
 * Adds two sections to a state dump the caller has already started: live mouse camera values go
 * into its existing orbitCamera object, and the stored designs go into recentDesigns.
 */
#include "scenes/DesktopStateReport.h"

#include <nlohmann/json.hpp>

#include "core/CameraController.h"
#include "core/MouseCameraController.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/services/Platform.h"
#include "scenes/EditorParts.h"
#include "screens/RecentDesignsPanel.h"
#include "storage/RecentDesigns.h"

namespace Scenes {

void AddDesktopState(Engine::Runtime& runtime, const EditorParts& parts, nlohmann::json& state) {
    // Without an orbitCamera object the block is skipped; operator[] alone would create one
    // holding just these three fields.
    if (parts.camera && parts.mouseCamera && state.contains("orbitCamera")) {
        const glm::vec3 pan = parts.camera->panOffset;
        auto& orbit = state["orbitCamera"];
        orbit["mouseDrag"] = Main::Controller::MouseCameraController::DragName(parts.mouseCamera->drag);
        orbit["panOffset"] = {pan.x, pan.y, pan.z};
        orbit["zooming"] = parts.mouseCamera->zooming;
    }
    nlohmann::json entries = nlohmann::json::array();
    Main::Storage::RecentDesigns history(runtime.GetService<Engine::Platform>().persistentDataPath());
    for (const auto& design : history.List()) {
        entries.push_back({{"file", design.file}, {"layout", design.layout}, {"time", design.time}});
    }
    // A missing panel reports visible as false; the entries are written even then.
    state["recentDesigns"] = {{"visible", parts.recentDesigns && parts.recentDesigns->gameObject().activeSelf()},
                              {"entries", entries}};
}

}  // namespace Scenes
