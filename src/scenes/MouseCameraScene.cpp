/*
 * Adds a mouse controller under the orbit camera, registers five view operations on it, and gives
 * the main screen keys and a button that call them. Keys and button hold no pointer to the
 * controller: they are tied to it by operation name, so a name has to be changed in the list, the
 * registration and the bindings together. The controller is also stored in the editor parts for
 * later build steps.
 */
#include "scenes/MouseCameraScene.h"

#include "core/CameraController.h"
#include "core/MouseCameraController.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Tooltip.h"
#include "scenes/EditorParts.h"
#include "scenes/UiKit.h"
#include "screens/KeyboardShortcuts.h"
#include "screens/MasterCanvas.h"

namespace Scenes {

namespace {

using Main::Controller::MouseCameraController;
using Preset = MouseCameraController::Preset;
using Shift = Main::View::KeyboardShortcuts::Shift;

constexpr char32_t kHomeGlyph = 0xF015;

}  // namespace

// The list is built on the first call and the same vector is returned from then on, so callers may
// keep the reference.
const std::vector<OperationInfo>& MouseCameraOperationList() {
    static const std::vector<OperationInfo> list = {
        {"CameraController.ResetView", "", "back to the starting view: angles, distance, no pan (Home)"},
        {"CameraController.ViewFront", "", "look at the character's front (1)"},
        {"CameraController.ViewBack", "", "look at the character's back (2)"},
        {"CameraController.ViewRight", "", "look at the wearer's right side (3)"},
        {"CameraController.ViewLeft", "", "look at the wearer's left side (4)"},
    };
    return list;
}

void BuildMouseCamera(Engine::Runtime& runtime, EditorParts& parts) {
    // Without both parts nothing is built or registered, and parts.mouseCamera keeps its old
    // value.
    if (!parts.camera || !parts.masterCanvas) return;
    Engine::SceneObject& object = runtime.CreateObject("MouseCamera", &parts.camera->gameObject().transform());
    auto& mouse = object.AddComponent<MouseCameraController>();
    mouse.orbit = parts.camera;
    parts.mouseCamera = &mouse;

    auto& registry = runtime.GetService<Engine::OperationRegistry>();
    CheckRegistered(registry.Register("CameraController.ResetView", mouse, &MouseCameraController::ResetView));
    const std::pair<const char*, Preset> presets[] = {{"CameraController.ViewFront", Preset::Front},
                                                      {"CameraController.ViewBack", Preset::Back},
                                                      {"CameraController.ViewRight", Preset::Right},
                                                      {"CameraController.ViewLeft", Preset::Left}};
    for (auto [name, preset] : presets) {
        // SetPreset takes an argument, so it is wrapped in a function without one. The preset is
        // copied into the closure because the loop variable is gone after its iteration; the
        // controller is captured by reference and must outlive the operation.
        CheckRegistered(registry.Register(name, mouse, std::function<void()>([&mouse, preset = preset] {
                                              mouse.SetPreset(preset);
                                          })));
    }

    // The keys sit apart from the tools' letters: Home, and the digits for the presets.
    Engine::SceneObject& screen = parts.masterCanvas->gameObject();
    using Engine::KeyCode;
    // This is a reference to the screen's own list, and the new keys are appended so that bindings
    // already there stay.
    auto& keys = UiKit::Shortcuts(screen).bindings;
    keys.insert(keys.end(), {{KeyCode::Home, false, Shift::Either, "CameraController.ResetView", {}, "Home"},
                             {KeyCode::Alpha1, false, Shift::Up, "CameraController.ViewFront", {}, "1"},
                             {KeyCode::Alpha2, false, Shift::Up, "CameraController.ViewBack", {}, "2"},
                             {KeyCode::Alpha3, false, Shift::Up, "CameraController.ViewRight", {}, "3"},
                             {KeyCode::Alpha4, false, Shift::Up, "CameraController.ViewLeft", {}, "4"}});

    UiKit ui(runtime);
    Engine::SceneObject& reset = ui.RoundButton(screen.transform(), "buttonResetView", kHomeGlyph, {1.0f, 0.0f},
                                                {-296.0f, 104.0f}, "CameraController.ResetView");
    reset.AddComponent<Engine::Tooltip>("Reset the view (Home); 1-4: front, back, sides");
}

}  // namespace Scenes
