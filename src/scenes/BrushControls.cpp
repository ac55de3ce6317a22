// The brush tools' place in the scene: the controllers, the second tool column (x = 136, the
// rows of the tool group) and the tool options strip at the bottom centre.

#include "core/Brush.h"
#include "core/RectangleController.h"
#include "core/RootController.h"
#include "core/ToneBrushController.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tooltip.h"
#include "scenes/BrushTools.h"
#include "scenes/EditorParts.h"
#include "scenes/UiKit.h"
#include "screens/BrushOptionsStrip.h"
#include "screens/CircleButton.h"
#include "screens/MasterCanvas.h"

namespace Scenes {

namespace {

using Engine::SceneObject;

// Font Awesome 4 glyphs of the brush tools and options.
constexpr char32_t kRectangleGlyph = 0xF096, kDarkenGlyph = 0xF186, kLightenGlyph = 0xF185, kNoiseGlyph = 0xF2A1,
                   kMirrorGlyph = 0xF0EC, kEdgesGlyph = 0xF1B2, kFilledGlyph = 0xF0C8, kMinusGlyph = 0xF068,
                   kPlusGlyph = 0xF067, kEraserLinesGlyph = 0xF07E;

// The strip's buttons are smaller than the columns' so that the strip stays below the model.
constexpr float kStripButton = 40.0f;
// Two of these at x -37 and 37 reach from 20 to 54 on either side of the centre, which leaves room
// for the 36 wide number and fits the 110 wide group.
constexpr float kStepButton = 34.0f;

// Resizes a finished round button together with its parts: the child named Ring and the glyph in
// the child named Icon. A size of 34 gives a ring of 40.8 and a font size of int(15.3) = 15. Only
// direct children are looked at, and they are found by name, so renaming them in RoundButton would
// leave them at their old size.
void Shrink(SceneObject& button, float size) {
    button.GetComponent<Engine::RectTransform>()->sizeDelta = {size, size};
    for (Engine::Transform* child : button.transform().children()) {
        SceneObject& part = child->gameObject();
        if (part.name == "Ring") part.GetComponent<Engine::RectTransform>()->sizeDelta = glm::vec2(size * 1.2f);
        if (auto* icon = part.GetComponent<Engine::Text>(); icon && part.name == "Icon")
            icon->fontSize = int(size * 0.45f);
    }
}

Main::View::CircleButton* MarkedButton(const UiKit& ui, Engine::Transform& parent, const char* name, char32_t glyph,
                                       glm::vec2 anchor, glm::vec2 position, const char* operation,
                                       const char* tooltip) {
    // The component comes back through RoundButton's last argument, while its return value is the
    // object that gets the tooltip.
    Main::View::CircleButton* circle = nullptr;
    SceneObject& object = ui.RoundButton(parent, name, glyph, anchor, position, operation, {}, &circle);
    object.AddComponent<Engine::Tooltip>(tooltip);
    return circle;
}

// A small round button without a mark (the size steps).
void StepButton(const UiKit& ui, Engine::Transform& parent, const char* name, char32_t glyph, glm::vec2 position,
                const char* operation, const char* tooltip) {
    SceneObject& object = ui.RoundButton(parent, name, glyph, {0.5f, 0.5f}, position, operation);
    Shrink(object, kStepButton);
    object.AddComponent<Engine::Tooltip>(tooltip);
}

}  // namespace

// Creates the brush and the four tools under controllers and stores them in the root controller,
// which must already be in parts. Has to run before BuildBrushControls, because the options strip
// there copies the brush pointer.
void AddBrushTools(Engine::Runtime& runtime, EditorParts& parts, Engine::Transform& controllers) {
    using namespace Main::Controller;
    Main::Controller::RootController& registry = *parts.controller;
    registry.brush = &runtime.CreateObject("Brush", &controllers).AddComponent<Brush>();
    // The type cannot be deduced from the name argument, so it is given explicitly, which for a
    // lambda needs the operator() spelling below.
    auto addTool = [&]<typename T>(const char* name) -> T& {
        SceneObject& object = runtime.CreateObject(name, &controllers);
        // Switched off before the component is added, so a tool is not attached to an active
        // object; the brush above is left active.
        object.SetActive(false);
        return object.AddComponent<T>();
    };
    registry.rectangle = &addTool.operator()<RectangleController>("Rectangle");
    registry.darken = &addTool.operator()<ToneBrushController>("Darken");
    // One class serves three tools that differ in tone. The tone is set after AddComponent, so
    // code running inside that call still sees the default.
    registry.darken->tone = ToneBrushController::Tone::Darken;
    registry.lighten = &addTool.operator()<ToneBrushController>("Lighten");
    registry.lighten->tone = ToneBrushController::Tone::Lighten;
    registry.noise = &addTool.operator()<ToneBrushController>("Noise");
    registry.noise->tone = ToneBrushController::Tone::Noise;
}

// Builds the tool column and the options strip on the master canvas; parts.masterCanvas and
// parts.controller must be set.
void BuildBrushControls(const UiKit& ui, EditorParts& parts) {
    Main::View::MasterCanvas& screen = *parts.masterCanvas;
    Engine::Transform& root = screen.transform();

    // The second column, from the top row of the tool group down.
    SceneObject& column = ui.runtime.CreateObject("brushToolColumn", &root);
    column.AddComponent<Engine::RectTransform>().FillParent();
    struct Tool {
        const char* name;
        char32_t glyph;
        const char* operation;
        const char* tooltip;
    };
    const Tool tools[] = {
        {"buttonRectangle", kRectangleGlyph, "MasterCanvas.ClickButtonRectangle",
         "Rectangle (U; Shift+U: outline or filled)"},
        {"buttonDarken", kDarkenGlyph, "MasterCanvas.ClickButtonDarken", "Darken brush (H)"},
        {"buttonLighten", kLightenGlyph, "MasterCanvas.ClickButtonLighten", "Lighten brush (J)"},
        {"buttonNoise", kNoiseGlyph, "MasterCanvas.ClickButtonNoise", "Noise brush (Q)"},
    };
    constexpr float kToolStep = 80.0f;
    // Row n lies at 160 - 80 * n, so the four tools take 160, 80, 0 and -80 and line up with the
    // upper four of those five rows.
    constexpr float kTopRow = 2.0f * kToolStep;  // the tool group's five rows are centred
    for (size_t n = 0; n < std::size(tools); ++n) {
        // The table's order is also the index in brushToolButtons: 0 is the rectangle, 3 the noise
        // brush. An added row needs room in that container too.
        screen.brushToolButtons[n] =
            MarkedButton(ui, column.transform(), tools[n].name, tools[n].glyph, {0.0f, 0.5f},
                         {136.0f, kTopRow - kToolStep * float(n)}, tools[n].operation, tools[n].tooltip);
    }

    // The options strip, x 340..700 of the 1280-wide layout, just above the banner; measured from
    // the left like the promo box before it, so that a narrow window does not push them together.
    SceneObject& stripObject = ui.runtime.CreateObject("toolOptions", &root);
    ui.Place(stripObject, {0.0f, 0.0f}, {520.0f, 84.0f}, {360.0f, 44.0f});
    auto& strip = stripObject.AddComponent<Main::View::BrushOptionsStrip>();
    strip.brush = parts.controller->brush;
    strip.ctrl = parts.controller;

    SceneObject& panel = ui.runtime.CreateObject("toolOptionsPanel", &stripObject.transform());
    strip.panel = &ui.Place(panel, {0.5f, 0.5f}, {0.0f, 0.0f}, {360.0f, 44.0f});
    auto& background = panel.AddComponent<Engine::Image>();
    background.color = Engine::Color(kPanelColor.r, kPanelColor.g, kPanelColor.b, 0.75f);

    // The step buttons and the number share one parent, so that the strip can treat them as one
    // through sizeGroup.
    SceneObject& size = ui.runtime.CreateObject("brushSize", &stripObject.transform());
    ui.Place(size, {0.5f, 0.5f}, {0.0f, 0.0f}, {110.0f, kStripButton});
    StepButton(ui, size.transform(), "buttonSmallerBrush", kMinusGlyph, {-37.0f, 0.0f}, "Brush.SmallerSize",
               "Smaller brush ([)");
    strip.sizeText = &ui.Caption(size.transform(), "brushSizeNumber", "1", {0.0f, 0.0f}, {36.0f, 36.0f}, 22);
    StepButton(ui, size.transform(), "buttonBiggerBrush", kPlusGlyph, {37.0f, 0.0f}, "Brush.BiggerSize",
               "Bigger brush (])");
    strip.sizeGroup = &size;

    // These buttons all start at the strip's centre, on top of each other; nothing here spreads
    // them out, so that is left to BrushOptionsStrip, which gets the pointers.
    auto stripButton = [&](const char* name, char32_t glyph, const char* operation, const char* tooltip) {
        Main::View::CircleButton* button =
            MarkedButton(ui, stripObject.transform(), name, glyph, {0.5f, 0.5f}, {0.0f, 0.0f}, operation, tooltip);
        Shrink(button->gameObject(), kStripButton);
        return button;
    };
    strip.mirror = stripButton("buttonMirror", kMirrorGlyph, "Brush.ToggleMirror", "Mirror painting (X)");
    strip.crossEdges =
        stripButton("buttonCrossEdges", kEdgesGlyph, "Brush.ToggleCrossEdges", "Strokes cross edges (W)");
    strip.filled =
        stripButton("buttonRectangleFilled", kFilledGlyph, "Brush.ToggleRectangleFilled", "Filled rectangle (Shift+U)");
    strip.eraserLines = stripButton("buttonEraserLines", kEraserLinesGlyph, "Brush.ToggleEraserLines",
                                    "Eraser fills the gaps of a fast stroke (Shift+E)");
}

}  // namespace Scenes
