// The editor's screens: the main screen around the model (header, tool group on the left, colour,
// history, zoom and view buttons on the right) and its panels; the dialogs, menu, toasts and
// rating prompts come from DialogScreens.

#include "core/BodyPartsViewer.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/ColorScreens.h"
#include "scenes/DialogScreens.h"
#include "scenes/EditorParts.h"
#include "scenes/ThemeScreens.h"
#include "scenes/UiKit.h"
#include "screens/CircleButton.h"
#include "screens/MasterCanvas.h"
#include "screens/NewCharacterCanvas.h"

namespace Scenes {

namespace {

using Engine::SceneObject;

constexpr glm::vec2 kLeft{0.0f, 0.5f};
constexpr glm::vec2 kRight{1.0f, 0.5f};

Main::View::MasterCanvas& BuildMainScreen(const UiKit& ui) {
    SceneObject& object = ui.runtime.CreateObject("MasterCanvas");
    auto& canvas = object.AddComponent<Engine::Canvas>();
    canvas.scaleMode = Engine::Canvas::ScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = {1280.0f, 720.0f};
    canvas.matchWidthOrHeight = 0.5f;
    auto& screen = object.AddComponent<Main::View::MasterCanvas>();
    Engine::Transform& root = object.transform();

    SceneObject& header = ui.runtime.CreateObject("HeaderText", &root);
    ui.Place(header, {0.5f, 1.0f}, {0.0f, -36.0f}, {520.0f, 48.0f});
    screen.HeaderText = &header.AddComponent<Engine::Text>("cape 22x17");
    screen.HeaderText->fontSize = 30;
    screen.HeaderText->alignment = Engine::TextAnchor::MiddleCenter;
    screen.HeaderText->raycastTarget = false;

    struct Tool {
        const char* name;
        char32_t glyph;
        const char* operation;
        Main::View::CircleButton** field;
    };
    const Tool tools[] = {
        {"buttonPencil", Icon::Pencil, "MasterCanvas.ClickButtonPencil", &screen.buttonPencil},
        {"buttonBucket", Icon::Fill, "MasterCanvas.ClickButtonBucket", &screen.buttonBucket},
        {"buttonDropper", Icon::Dropper, "MasterCanvas.ClickButtonDropper", &screen.buttonDropper},
        {"buttonEraser", Icon::Eraser, "MasterCanvas.ClickButtonEraser", &screen.buttonEraser},
        {"buttonRotate", Icon::Rotate, "MasterCanvas.ClickButtonRotate", &screen.buttonRotate},
    };
    constexpr float kToolStep = 80.0f;
    for (size_t n = 0; n < std::size(tools); ++n) {
        float y = kToolStep * (float(std::size(tools) - 1) * 0.5f - float(n));
        ui.RoundButton(root, tools[n].name, tools[n].glyph, kLeft, {56.0f, y}, tools[n].operation, {}, tools[n].field);
    }

    SceneObject& colorButton =
        ui.RoundButton(root, "buttonColor", 0, kRight, {-56.0f, 252.0f}, "ColorController.OpenColorPicker");
    screen.buttonColor = colorButton.GetComponent<Engine::Image>();
    struct Action {
        const char* name;
        char32_t glyph;
        const char* operation;
    };
    const Action actions[] = {
        {"buttonUndo", Icon::Undo, "MasterCanvas.ClickButtonUndo"},
        {"buttonRedo", Icon::Redo, "MasterCanvas.ClickButtonRedo"},
        {"buttonZoomIn", Icon::ZoomIn, "MasterCanvas.ClickButtonZoomIn"},
        {"buttonZoomOut", Icon::ZoomOut, "MasterCanvas.ClickButtonZoomOut"},
        {"buttonClothing", Icon::Layers, "ClothingController.ToggleClothing"},
        {"buttonBodyParts", Icon::Body, "BodyPartsController.OpenBodyPartsViewer"},
    };
    constexpr float kActionStep = 72.0f;
    for (size_t n = 0; n < std::size(actions); ++n) {
        ui.RoundButton(root, actions[n].name, actions[n].glyph, kRight, {-56.0f, 252.0f - kActionStep * float(n + 1)},
                       actions[n].operation);
    }
    Main::View::CircleButton* grid = nullptr;
    screen.button_grid = &ui.RoundButton(root, "button_grid", Icon::Grid, kRight, {-56.0f, 252.0f - kActionStep * 7.0f},
                                         "MasterCanvas.GridsOnOff", {}, &grid);
    grid->Mark(true);  // the grid lines start shown
    return screen;
}

Main::View::BodyPartsViewer& BuildBodyPartsPanel(const UiKit& ui) {
    SceneObject& object = ui.runtime.CreateObject("BodyPartsViewer");
    SceneObject& card = ui.ModalPanel(object, {420.0f, 470.0f}, "Body parts");
    auto& panel = object.AddComponent<Main::View::BodyPartsViewer>();
    struct Row {
        const char* label;
        const char* operation;
        Engine::Image** indicator;
    };
    const Row rows[] = {
        {"Head", "BodyPartsViewer.ToggleHead", &panel.head},
        {"Body", "BodyPartsViewer.ToggleBody", &panel.body},
        {"Left arm", "BodyPartsViewer.ToggleLeftArm", &panel.leftArm},
        {"Right arm", "BodyPartsViewer.ToggleRightArm", &panel.rightArm},
        {"Left leg", "BodyPartsViewer.ToggleLeftLeg", &panel.leftLeg},
        {"Right leg", "BodyPartsViewer.ToggleRightLeg", &panel.rightLeg},
    };
    for (size_t n = 0; n < std::size(rows); ++n) {
        float y = 140.0f - 52.0f * float(n);
        SceneObject& button = ui.TextButton(card.transform(), rows[n].label, rows[n].label, {20.0f, y}, {260.0f, 42.0f},
                                            rows[n].operation, kButtonColor);
        SceneObject& light = ui.runtime.CreateObject("Shown", &button.transform());
        ui.Place(light, {0.0f, 0.5f}, {-34.0f, 0.0f}, {26.0f, 26.0f});
        auto& indicator = light.AddComponent<Engine::Image>(Engine::Sprite::Whole(ui.disc));
        indicator.raycastTarget = false;
        *rows[n].indicator = &indicator;
    }
    ui.TextButton(card.transform(), "OK", "OK", {0.0f, -190.0f}, {160.0f, 44.0f}, "BodyPartsViewer.ClickButtonOk",
                  kAccent);
    object.SetActive(false);
    return panel;
}

Main::View::NewCharacterCanvas& BuildNewCharacterScreen(const UiKit& ui) {
    SceneObject& object = ui.runtime.CreateObject("NewCharacterCanvas");
    ui.ModalPanel(object, {520.0f, 360.0f}, "New skin");
    auto& screen = object.AddComponent<Main::View::NewCharacterCanvas>();
    object.SetActive(false);
    return screen;
}

}  // namespace

void BuildEditorScreens(Engine::Runtime& runtime, EditorParts& parts) {
    UiKit ui(runtime);
    parts.masterCanvas = &BuildMainScreen(ui);
    parts.bodyPartsViewer = &BuildBodyPartsPanel(ui);
    BuildColorScreens(ui, parts);
    BuildThemes(ui, parts);
    parts.newCharacter = &BuildNewCharacterScreen(ui);
    BuildDialogScreens(ui, parts);
    RegisterDialogOperations(runtime, parts);
}

}  // namespace Scenes
