// The brush tools' named operations: the tool buttons, the brush settings and the noise seed.

#include <nlohmann/json.hpp>

#include "core/Brush.h"
#include "core/RectangleController.h"
#include "core/RootController.h"
#include "core/ToneBrushController.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Runtime.h"
#include "scenes/BrushTools.h"
#include "scenes/EditorParts.h"
#include "screens/MasterCanvas.h"

namespace Scenes {

// The list is built on the first call and then lives as long as the program, so callers may keep
// the reference. It holds names, argument hints and help text but no code: RegisterBrushOperations
// binds the same twelve names to methods, and a name added or changed in one place has to follow
// in the other.
const std::vector<OperationInfo>& BrushOperationList() {
    static const std::vector<OperationInfo> list = {
        {"MasterCanvas.ClickButtonRectangle", "", "select the rectangle tool (U)"},
        {"MasterCanvas.ClickButtonDarken", "", "select the darken brush (H)"},
        {"MasterCanvas.ClickButtonLighten", "", "select the lighten brush (J)"},
        {"MasterCanvas.ClickButtonNoise", "", "select the noise brush (Q)"},
        {"Brush.SetSize", "1, 2, 3 or 5", "brush size in tiles (another number takes the nearest of these)"},
        {"Brush.BiggerSize", "", "next brush size up (])"},
        {"Brush.SmallerSize", "", "next brush size down ([)"},
        {"Brush.ToggleMirror", "", "mirror painting on or off (X)"},
        {"Brush.ToggleCrossEdges", "", "strokes continue across face edges, on or off (W)"},
        {"Brush.ToggleRectangleFilled", "", "rectangle outline or filled (Shift+U)"},
        {"Brush.ToggleEraserLines", "", "the eraser also fills the gaps between frames of a fast stroke, on or off (Shift+E)"},
        {"Brush.SetNoiseSeed", "seed",
         "the noise brush's next stroke draws from this seed, later ones from the seeds after it"},
    };
    return list;
}

namespace {

// A null tool counts as inactive. ActiveInHierarchy also takes the parents into account, so a tool
// under a switched-off parent reads as inactive too.
bool Active(const Engine::Component* tool) { return tool && tool->gameObject().ActiveInHierarchy(); }

}  // namespace

// The tools are asked in a fixed order and the first active one wins, so if rectangle and noise
// were both active the answer would be "rectangle". The names are string literals, so the pointer
// stays valid and the caller must not free it.
const char* ActiveBrushToolName(const EditorParts& parts) {
    const Main::Controller::RootController* registry = parts.controller;
    if (!registry) return nullptr;
    if (Active(registry->rectangle)) return "rectangle";
    if (Active(registry->darken)) return "darken";
    if (Active(registry->lighten)) return "lighten";
    if (Active(registry->noise)) return "noise";
    return nullptr;
}

void AddBrushState(const EditorParts& parts, const char* activeTool, nlohmann::json& state) {
    const Main::Controller::Brush* brush = parts.controller ? parts.controller->brush : nullptr;
    // Without a brush the state is left untouched, so a reader finds no "brush" entry rather than
    // an empty one.
    if (!brush) return;
    // Assigning replaces whatever stood under "brush" before. The tool name comes from the caller;
    // it is not looked up here.
    state["brush"] = {{"size", brush->size},
                      {"mirror", brush->mirror},
                      {"crossEdges", brush->crossEdges},
                      {"rectangleFilled", brush->rectangleFilled},
                      {"eraserLines", brush->eraserLines},
                      {"noiseSeed", brush->noiseSeed},
                      {"tool", activeTool}};
}

void RegisterBrushOperations(Engine::Runtime& runtime, const EditorParts& parts) {
    auto& registry = runtime.GetService<Engine::OperationRegistry>();
    using Main::View::MasterCanvas;
    // The main screen is dereferenced unchecked, so it must be built before this runs.
    MasterCanvas& screen = *parts.masterCanvas;
    CheckRegistered(
        registry.Register("MasterCanvas.ClickButtonRectangle", screen, &MasterCanvas::ClickButtonRectangle));
    CheckRegistered(registry.Register("MasterCanvas.ClickButtonDarken", screen, &MasterCanvas::ClickButtonDarken));
    CheckRegistered(registry.Register("MasterCanvas.ClickButtonLighten", screen, &MasterCanvas::ClickButtonLighten));
    CheckRegistered(registry.Register("MasterCanvas.ClickButtonNoise", screen, &MasterCanvas::ClickButtonNoise));

    // The tool buttons above belong to the screen and work without a brush; the settings below
    // need one and are left unregistered when it is missing.
    if (!parts.controller || !parts.controller->brush) return;
    using Main::Controller::Brush;
    Brush& brush = *parts.controller->brush;
    CheckRegistered(registry.Register("Brush.SetSize", brush, &Brush::SetSize));
    CheckRegistered(registry.Register("Brush.BiggerSize", brush, &Brush::BiggerSize));
    CheckRegistered(registry.Register("Brush.SmallerSize", brush, &Brush::SmallerSize));
    CheckRegistered(registry.Register("Brush.ToggleMirror", brush, &Brush::ToggleMirror));
    CheckRegistered(registry.Register("Brush.ToggleCrossEdges", brush, &Brush::ToggleCrossEdges));
    CheckRegistered(registry.Register("Brush.ToggleRectangleFilled", brush, &Brush::ToggleRectangleFilled));
    CheckRegistered(registry.Register("Brush.ToggleEraserLines", brush, &Brush::ToggleEraserLines));
    // The seed arrives as a signed int and is converted modulo 2^32, so -1 becomes 4294967295. The
    // lambda keeps a reference to the brush, which therefore has to outlive the registered
    // operation.
    CheckRegistered(registry.Register("Brush.SetNoiseSeed", brush, std::function<void(int)>([&brush](int seed) {
                                          brush.RestartNoise(std::uint32_t(seed));
                                      })));
}

}  // namespace Scenes
