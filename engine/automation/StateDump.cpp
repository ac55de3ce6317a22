/*
 * Builds the JSON snapshot of the engine's state. CollectState fills one object section by
 * section, and its helpers answer an empty object, an empty array or null when the store, the
 * event system or the main camera is missing, so the same top-level keys are there in each dump.
 * The texts come from a recursive walk down from each root canvas.
 */
#include "engine/automation/StateDump.h"

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/gfx/Camera.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {

nlohmann::json Vector(const glm::vec3& v) { return nlohmann::json::array({v.x, v.y, v.z}); }

nlohmann::json Settings(const SettingsStore* store) {
    nlohmann::json settings = nlohmann::json::object();
    if (!store) return settings;
    for (const SettingsStore::Entry& entry : store->Entries()) {
        // The generic lambda assigns whichever alternative the value holds, so each keeps its own
        // JSON type.
        std::visit([&](const auto& value) { settings[entry.key] = value; }, entry.value);
    }
    return settings;
}

// What the event system draws: hidden objects and whatever is below a disabled nested canvas are
// not on screen.
void CollectTexts(const SceneObject& object, bool root, nlohmann::json& texts) {
    if (!object.ActiveInHierarchy()) return;
    // The root is taken as the event system lists it; only canvases further down are tested, and a
    // disabled one drops its whole subtree.
    if (!root) {
        const Canvas* nested = object.GetComponent<Canvas>();
        if (nested && !nested->enabled()) return;
    }
    for (const Text* text : object.GetComponents<Text>()) {
        // A disabled text is left out alone; the children of its object are still visited.
        if (text->enabled()) texts.push_back(text->text);
    }
    // An object's own texts come before its children's: A with children B and C gives A, B, C.
    for (const Transform* child : object.transform().children()) CollectTexts(child->gameObject(), false, texts);
}

nlohmann::json Screens(Runtime& runtime) {
    nlohmann::json screens = nlohmann::json::array();
    EventSystem* events = runtime.FindService<EventSystem>();
    if (!events) return screens;
    // Nested canvases draw as part of their root's screen.
    const std::vector<Canvas*>& roots = events->RootCanvasesInDrawOrder();
    for (const Canvas* canvas : roots) {
        nlohmann::json texts = nlohmann::json::array();
        CollectTexts(canvas->gameObject(), true, texts);
        screens.push_back(
            {{"name", canvas->gameObject().name}, {"sortingOrder", canvas->sortingOrder}, {"texts", std::move(texts)}});
    }
    return screens;
}

nlohmann::json MainCamera(Runtime& runtime) {
    const Camera* camera = Camera::Main(runtime);
    // nullptr becomes JSON null, so the key stays in the dump.
    if (!camera) return nullptr;
    return {{"position", Vector(camera->transform().position())},
            {"eulerAngles", Vector(camera->transform().eulerAngles())},
            {"fieldOfView", camera->fieldOfView}};
}

}  // namespace

nlohmann::json CollectState(Runtime& runtime, const SettingsStore* store) {
    nlohmann::json state = nlohmann::json::object();
    state["frame"] = runtime.time().frameCount;
    state["time"] = runtime.time().time;
    state["screen"] = {{"width", runtime.screen().width}, {"height", runtime.screen().height}};
    state["settings"] = Settings(store);
    state["screens"] = Screens(runtime);
    state["camera"] = MainCamera(runtime);
    return state;
}

}  // namespace Engine
