#include "scenes/EditorStateReport.h"

#include <nlohmann/json.hpp>

#include "core/BodyPart.h"
#include "core/BucketController.h"
#include "core/CameraController.h"
#include "core/Cape.h"
#include "core/ColorController.h"
#include "core/DropperController.h"
#include "core/EraserController.h"
#include "core/PencilController.h"
#include "core/UndoRedoController.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "screens/MasterCanvas.h"

namespace Scenes {

namespace {
bool Active(const Engine::Component* component) { return component && component->gameObject().ActiveInHierarchy(); }
}  // namespace

const char* ActiveToolName(const EditorParts& parts) {
    if (Active(parts.pencil)) return "pencil";
    if (Active(parts.bucket)) return "bucket";
    if (Active(parts.eraser)) return "eraser";
    if (Active(parts.dropper)) return "dropper";
    return "none";
}

void EditorStateReport::AddToDump(nlohmann::json& state) const {
    nlohmann::json bodyParts = nlohmann::json::array();
    for (const Main::View::BodyPart* part : runtime().FindObjectsOfType<Main::View::BodyPart>(true)) {
        bodyParts.push_back({{"name", part->name},
                             {"model", part->modelName},
                             {"skinX", part->skinX},
                             {"skinY", part->skinY},
                             {"width", part->width},
                             {"height", part->height},
                             {"shown", part->gameObject().ActiveInHierarchy()}});
    }
    state["bodyParts"] = std::move(bodyParts);
    if (parts.cape) {
        state["CurrentResolution"] = int(parts.cape->CurrentResolution);
        state["LastMode"] = parts.cape->LastMode();
    }
    if (parts.masterCanvas && parts.masterCanvas->HeaderText) state["header"] = parts.masterCanvas->HeaderText->text;
    if (parts.color) {
        const Engine::Color& c = parts.color->currentColor;
        state["currentColor"] = {c.r, c.g, c.b, c.a};
    }
    state["tool"] = ActiveToolName(parts);
    if (parts.undoRedo) {
        state["undo"] = parts.undoRedo->leftStack.size();
        state["redo"] = parts.undoRedo->rightStack.size();
    }
    if (parts.camera) {
        state["orbitCamera"] = {{"x", parts.camera->x},
                                {"y", parts.camera->y},
                                {"distance", parts.camera->distance},
                                {"isAbleToRotate", parts.camera->isAbleToRotate}};
    }
}

}  // namespace Scenes
