/*
 * Builds the four colour screens as hidden object trees, registers the named operations that drive
 * them and reports their state. BuildColorScreens stores the screens in EditorParts, so it has to
 * run before RegisterColorOperations and ColorScreensState can find them. Apart from the palette
 * cells, the buttons and keys carry an operation's name as a string, which has to be spelled alike
 * at the button, in RegisterColorOperations and in ColorOperationList. In the picker, listeners
 * carry changes from the colour control and the hex field to ColorPickerNewCanvas, whose current
 * colour the state report reads.
 */
#include "scenes/ColorScreens.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scenes/UiKit.h"
#include "screens/ColorCell.h"
#include "screens/ColorGrid.h"
#include "screens/ColorGridCanvas.h"
#include "screens/ColorOptionCanvas.h"
#include "screens/ColorPickerCanvas.h"
#include "screens/ColorPickerNewCanvas.h"
#include "screens/KeyboardShortcuts.h"

namespace Scenes {

namespace {

using Engine::SceneObject;
using Main::View::ColorCell;
using Main::View::ColorGridCanvas;
using Main::View::ColorOptionCanvas;
using Main::View::ColorPickerCanvas;
using Main::View::ColorPickerNewCanvas;
using Main::View::Palette::ColorGrid;

// The column count decides the number of rows, the grid's width and where the layout wraps. The
// text of ColorGridCanvas.ClickCell also speaks of rows of seven, so it has to change along with
// this value.
constexpr int kPaletteColumns = 7;
constexpr float kCellSize = 40.0f;
constexpr float kCellGap = 8.0f;

// A round swatch that only shows a colour.
Engine::Image& Swatch(const UiKit& ui, Engine::Transform& parent, glm::vec2 position, float size) {
    SceneObject& object = ui.runtime.CreateObject("Swatch", &parent);
    ui.Place(object, {0.5f, 0.5f}, position, {size, size});
    auto& image = object.AddComponent<Engine::Image>(Engine::Sprite::Whole(ui.disc));
    // Presses pass through the swatch to whatever lies beneath, since it has no action of its own.
    image.raycastTarget = false;
    return image;
}

// A one-line field for hex digits.
Engine::InputField& HexField(const UiKit& ui, Engine::Transform& parent, glm::vec2 position, int characterLimit) {
    // The object carries the background and the field, a child label the text. The label is made
    // first because the field needs a pointer to it. Listeners are left to the caller: the colour
    // picker adds two, the simple panel adds none here.
    SceneObject& object = ui.runtime.CreateObject("ColorInput", &parent);
    ui.Place(object, {0.5f, 0.5f}, position, {150.0f, 40.0f});
    object.AddComponent<Engine::Image>().color = kButtonColor;
    Engine::Text& text = ui.Label(object.transform(), "Text", "", 20);
    auto& field = object.AddComponent<Engine::InputField>();
    field.textComponent = &text;
    field.characterLimit = characterLimit;
    field.selectAllOnFocus = true;  // a click and a typed colour replace the shown one
    return field;
}

// The first two buttons are 54 apart and 44 high, which leaves a gap of 10; Cancel sits 90 below
// the second, so a gap of 46 sets it apart from the choices.
ColorOptionCanvas& BuildColorOption(const UiKit& ui) {
    SceneObject& object = ui.runtime.CreateObject("ColorOptionCanvas");
    SceneObject& card = ui.ModalPanel(object, {380.0f, 300.0f}, "Paint colour");
    auto& screen = object.AddComponent<ColorOptionCanvas>();
    // The button gets only the operation's name. The screen's method is bound to that name in
    // RegisterColorOperations, so renaming one without the other cuts the button off.
    ui.TextButton(card.transform(), "buttonGrid", "Palette", {0.0f, 50.0f}, {280.0f, 44.0f},
                  "ColorOptionCanvas.ClickButtonGrid", kAccent);
    ui.TextButton(card.transform(), "buttonGradient", "Any colour…", {0.0f, -4.0f}, {280.0f, 44.0f},
                  "ColorOptionCanvas.ClickButtonGradient", kAccent);
    ui.TextButton(card.transform(), "buttonCancel", "Cancel", {0.0f, -94.0f}, {280.0f, 44.0f},
                  "ColorOptionCanvas.ClickButtonCancel", kButtonColor);
    ui.EscapeCalls(object, "ColorOptionCanvas.ClickButtonCancel");
    object.SetActive(false);
    return screen;
}

// The template the palette copies for each colour: a round cell that takes the tap itself.
ColorCell& MakeColorCell(Engine::Runtime& runtime, const std::shared_ptr<Engine::Texture>& disc) {
    // The object is created without a parent, so whoever asks for the cell has to place it in the
    // grid. The listener holds the cell by reference, which works because button and cell sit on
    // the same object.
    SceneObject& object = runtime.CreateObject("ColorCell");
    object.AddComponent<Engine::RectTransform>().sizeDelta = {kCellSize, kCellSize};
    object.AddComponent<Engine::Image>(Engine::Sprite::Whole(disc));
    auto& cell = object.AddComponent<ColorCell>();
    object.AddComponent<Engine::Button>().onClick.AddListener([&cell] { cell.ClickCell(); });
    return cell;
}

ColorGridCanvas& BuildPalette(const UiKit& ui) {
    SceneObject& object = ui.runtime.CreateObject("ColorGridCanvas");
    SceneObject& card = ui.ModalPanel(object, {400.0f, 520.0f}, "Palette");
    auto& screen = object.AddComponent<ColorGridCanvas>();
    // Rounds up, so that a partly filled last row still gets its height: 56 colours give 62 / 7 =
    // 8 rows, and 57 would give 63 / 7 = 9.
    const int rows = int(ColorGrid::DefaultColors().size() + kPaletteColumns - 1) / kPaletteColumns;
    // Gaps lie only between cells, hence one fewer than the cells in each direction. Seven columns
    // take 7 * 40 + 6 * 8 = 328, eight rows 8 * 40 + 7 * 8 = 376.
    const glm::vec2 gridSize{kPaletteColumns * kCellSize + (kPaletteColumns - 1) * kCellGap,
                             float(rows) * kCellSize + float(rows - 1) * kCellGap};
    SceneObject& gridObject = ui.runtime.CreateObject("ColorGrid", &card.transform());
    ui.Place(gridObject, {0.5f, 0.5f}, {0.0f, 8.0f}, gridSize);
    auto& layout = gridObject.AddComponent<Engine::GridLayoutGroup>();
    layout.cellSize = {kCellSize, kCellSize};
    layout.spacing = {kCellGap, kCellGap};
    // Fixing the columns keeps a colour's index tied to its place: index 9 is in the second row,
    // third from the left.
    layout.constraint = Engine::GridLayoutGroup::Constraint::FixedColumnCount;
    layout.constraintCount = kPaletteColumns;
    auto& grid = gridObject.AddComponent<ColorGrid>();
    // The grid keeps this function and may call it after BuildPalette has returned, so the disc is
    // copied into it; a reference to ui could be dangling by then.
    grid.colorCellTemplate = [disc = ui.disc](Engine::Runtime& runtime) -> ColorCell& {
        return MakeColorCell(runtime, disc);
    };
    ui.TextButton(card.transform(), "buttonMoreColor", "More colours…", {-92.0f, -224.0f}, {170.0f, 44.0f},
                  "ColorGridCanvas.ClickButtonMoreColor", kButtonColor);
    ui.TextButton(card.transform(), "buttonCancel", "Cancel", {92.0f, -224.0f}, {170.0f, 44.0f},
                  "ColorGridCanvas.ClickButtonCancel", kButtonColor);
    ui.EscapeCalls(object, "ColorGridCanvas.ClickButtonCancel");
    object.SetActive(false);
    return screen;
}

// While the eyedropper is armed: a clear layer over the whole screen that takes the press (the
// screen below gets nothing), with a hint and a way back at the top.
SceneObject& BuildEyedropperLayer(const UiKit& ui, SceneObject& canvasObject) {
    // Parented to the screen's own object and not to the card, because the layer has to be seen
    // while the card steps aside.
    SceneObject& layer = ui.runtime.CreateObject("EyedropperLayer", &canvasObject.transform());
    layer.AddComponent<Engine::RectTransform>().FillParent();
    // Invisible, but the image gives the layer a surface that a press can hit, so raycastTarget
    // must stay on here, unlike in Swatch.
    layer.AddComponent<Engine::Image>().color = Engine::Color::Clear();
    SceneObject& pill = ui.runtime.CreateObject("Hint", &layer.transform());
    ui.Place(pill, {0.5f, 1.0f}, {0.0f, -120.0f}, {760.0f, 56.0f});
    pill.AddComponent<Engine::Image>().color = kPanelColor;
    Engine::Text& hint =
        ui.Label(pill.transform(), "Text", "Click the model to pick a colour · right-click or Cancel to go back", 18);
    // Keeps the text clear of the button. With the label stretched across the pill, its width is
    // 760 - 140 = 620 and, moved 70 to the left, it runs from -380 to 240 around the centre.
    // Cancel begins at 315 - 110 / 2 = 260.
    auto* hintRect = hint.gameObject().GetComponent<Engine::RectTransform>();
    hintRect->sizeDelta = {-140.0f, 0.0f};
    hintRect->anchoredPosition = {-70.0f, 0.0f};
    ui.TextButton(pill.transform(), "buttonCancel", "Cancel", {315.0f, 0.0f}, {110.0f, 40.0f},
                  "ColorPickerNewCanvas.EndEyedropper", kButtonColor);
    // Escape is bound on the layer itself to ending the eyedropper, which is a different operation
    // from the Escape of the picker around it.
    ui.EscapeCalls(layer, "ColorPickerNewCanvas.EndEyedropper");
    layer.SetActive(false);
    return layer;
}

// The picker component is created before the controls, because their listeners capture it by
// reference and its fields are filled with pointers to them as they are built.
ColorPickerNewCanvas& BuildColorPicker(const UiKit& ui) {
    SceneObject& object = ui.runtime.CreateObject("ColorPickerNew");
    SceneObject& card = ui.ModalPanel(object, {500.0f, 470.0f}, "Colour picker");
    auto& picker = object.AddComponent<ColorPickerNewCanvas>();
    picker.card = &card.transform().parent()->gameObject();  // the shade with the card on it

    // The same style goes to Build and to Size; with two different ones the placed size would no
    // longer fit the control that was built.
    Engine::ColorPicker::Style style;
    style.buttonColor = kButtonColor;
    Engine::ColorPicker& control = Engine::ColorPicker::Build(ui.runtime, card.transform(), style);
    ui.Place(control.gameObject(), {0.5f, 0.5f}, {-95.0f, 9.0f}, Engine::ColorPicker::Size(style));
    picker.colorPicker = &control;
    control.onColorChanged.AddListener([&picker](Engine::Color color) { picker.SetColor(color); });
    control.onEyedropper.AddListener([&picker] { picker.BeginEyedropper(); });

    picker.colorImage = &Swatch(ui, card.transform(), {150.0f, 100.0f}, 110.0f);
    // Seven characters leave room for the # in #RRGGBB. The simple panel's field takes six, so
    // there only the bare digits fit.
    picker.colorInput = &HexField(ui, card.transform(), {150.0f, 10.0f}, 7);
    // Typing reaches the picker in two ways: PreviewHexInput on each change of the text, while it
    // may still be incomplete, and ApplyHexInput once editing ends.
    picker.colorInput->onEndEdit.AddListener([&picker](const std::string& text) { picker.ApplyHexInput(text); });
    picker.colorInput->onValueChanged.AddListener(
        [&picker](const std::string& text) { picker.PreviewHexInput(text); });

    ui.TextButton(card.transform(), "buttonCancel", "Cancel", {-100.0f, -199.0f}, {170.0f, 44.0f},
                  "ColorPickerNewCanvas.ClickButtonCancel", kButtonColor);
    ui.EscapeCalls(object, "ColorPickerNewCanvas.ClickButtonCancel");
    ui.TextButton(card.transform(), "buttonOk", "OK", {100.0f, -199.0f}, {170.0f, 44.0f},
                  "ColorPickerNewCanvas.ClickButtonOk", kAccent);
    picker.eyedropperLayer = &BuildEyedropperLayer(ui, object);

    auto& keys = object.AddComponent<Main::View::KeyboardShortcuts>();
    // Return runs the same named operation as the OK button, with or without Shift, so both ways
    // of confirming stay alike.
    keys.bindings.push_back({Engine::KeyCode::Return,
                             false,
                             Main::View::KeyboardShortcuts::Shift::Either,
                             "ColorPickerNewCanvas.ClickButtonOk",
                             {},
                             "Return"});
    // Hidden only after the whole tree is built. The eyedropper layer has its own switch, already
    // off, so showing the picker does not arm it.
    object.SetActive(false);
    return picker;
}

// The simple panel has only a swatch and a hex field. It gets them as pointers with no listeners
// attached here, so keeping the two in step is up to ColorPickerCanvas.
ColorPickerCanvas& BuildColorPanel(const UiKit& ui) {
    SceneObject& object = ui.runtime.CreateObject("ColorPickerCanvas");
    SceneObject& card = ui.ModalPanel(object, {360.0f, 320.0f}, "Colour");
    auto& panel = object.AddComponent<ColorPickerCanvas>();
    panel.colorImage = &Swatch(ui, card.transform(), {0.0f, 40.0f}, 90.0f);
    panel.colorInput = &HexField(ui, card.transform(), {0.0f, -40.0f}, 6);
    ui.TextButton(card.transform(), "buttonCancel", "Cancel", {-82.0f, -114.0f}, {150.0f, 44.0f},
                  "ColorPickerCanvas.ClickButtonCancel", kButtonColor);
    ui.EscapeCalls(object, "ColorPickerCanvas.ClickButtonCancel");
    ui.TextButton(card.transform(), "buttonOk", "OK", {82.0f, -114.0f}, {150.0f, 44.0f},
                  "ColorPickerCanvas.ClickButtonOk", kAccent);
    object.SetActive(false);
    return panel;
}

// A template, so that it takes each screen class by its own pointer type. It reads the object's
// own switch, which is the one the builders turn off; a null screen counts as closed.
template <typename Screen>
bool Shown(const Screen* screen) {
    return screen && screen->gameObject().activeSelf();
}

}  // namespace

// Fills four pointers in parts and connects nothing between the screens. The objects belong to the
// runtime, so parts merely refers to them.
void BuildColorScreens(const UiKit& ui, EditorParts& parts) {
    parts.colorOptionCanvas = &BuildColorOption(ui);
    parts.colorGridCanvas = &BuildPalette(ui);
    parts.colorPicker = &BuildColorPicker(ui);
    parts.colorPickerPanel = &BuildColorPanel(ui);
}

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. It only describes: an entry added here does nothing until RegisterColorOperations
// binds the same name.
const std::vector<OperationInfo>& ColorOperationList() {
    static const std::vector<OperationInfo> list = {
        {"ColorOptionCanvas.ClickButtonGrid", "", "close the colour chooser, open the palette"},
        {"ColorOptionCanvas.ClickButtonGradient", "", "close the colour chooser, open the colour picker"},
        {"ColorOptionCanvas.ClickButtonCancel", "", "close the colour chooser"},
        {"ColorGridCanvas.ClickCell", "index 0-55",
         "tap palette colour N (rows of seven from the top left): it becomes the paint colour and the picker's"},
        {"ColorGridCanvas.ClickButtonMoreColor", "", "close the palette, open the colour picker"},
        {"ColorGridCanvas.ClickButtonCancel", "", "close the palette"},
        {"ColorPickerNewCanvas.ClickButtonOk", "", "close the colour picker, taking its colour (Return)"},
        {"ColorPickerNewCanvas.ClickButtonCancel", "", "close the colour picker, keeping the paint colour"},
        {"ColorPickerNewCanvas.ApplyHexInput", "RRGGBB or #RRGGBB",
         "type a colour into the picker's hex field (its alpha stays)"},
        {"ColorPickerNewCanvas.BeginEyedropper", "",
         "arm the picker's eyedropper: the card steps aside until a press on the model (its tile's colour) or "
         "elsewhere"},
        {"ColorPickerNewCanvas.EndEyedropper", "", "disarm the eyedropper, the card comes back"},
        {"ColorPickerCanvas.ClickButtonOk", "", "the simple colour panel's OK: as the colour picker's"},
        {"ColorPickerCanvas.ClickButtonCancel", "", "the simple colour panel's Cancel: as the colour picker's"},
    };
    return list;
}

// Screens that were not built are skipped, and their operations then stay unregistered although
// ColorOperationList still names them.
void RegisterColorOperations(Engine::Runtime& runtime, const EditorParts& parts) {
    auto& registry = runtime.GetService<Engine::OperationRegistry>();
    if (ColorOptionCanvas* option = parts.colorOptionCanvas) {
        CheckRegistered(
            registry.Register("ColorOptionCanvas.ClickButtonGrid", *option, &ColorOptionCanvas::ClickButtonGrid));
        CheckRegistered(registry.Register("ColorOptionCanvas.ClickButtonGradient", *option,
                                          &ColorOptionCanvas::ClickButtonGradient));
        CheckRegistered(
            registry.Register("ColorOptionCanvas.ClickButtonCancel", *option, &ColorOptionCanvas::ClickButtonCancel));
    }
    if (ColorGridCanvas* palette = parts.colorGridCanvas) {
        // The palette is still hidden when this runs, so the search has to include inactive
        // objects; true asks for that.
        ColorGrid* grid = palette->gameObject().GetComponentInChildren<ColorGrid>(true);
        // The grid is looked up once and captured as a plain pointer, so it has to live as long as
        // the operation can be called. The wrapper states the int argument, which cannot be
        // deduced from a bare lambda.
        CheckRegistered(
            registry.Register("ColorGridCanvas.ClickCell", *palette, std::function<void(int)>([grid](int n) {
                                  // The palette may never have been opened, so the cells are built
                                  // before they are counted. This runs on each call, so BuildCells
                                  // has to tolerate being repeated.
                                  if (grid) grid->BuildCells();
                                  // The sign is tested before the cast to size_t. With 56 cells,
                                  // 55 passes, while -1 and 56 are logged and change nothing.
                                  if (!grid || n < 0 || size_t(n) >= grid->cells().size()) {
                                      Engine::Log::Error("no palette colour {}", n);
                                      return;
                                  }
                                  // Takes the same path as a tap, since the cell's own button also
                                  // calls ClickCell.
                                  grid->cells()[size_t(n)]->ClickCell();
                              })));
        CheckRegistered(registry.Register("ColorGridCanvas.ClickButtonMoreColor", *palette,
                                          &ColorGridCanvas::ClickButtonMoreColor));
        CheckRegistered(
            registry.Register("ColorGridCanvas.ClickButtonCancel", *palette, &ColorGridCanvas::ClickButtonCancel));
    }
    if (ColorPickerNewCanvas* picker = parts.colorPicker) {
        CheckRegistered(
            registry.Register("ColorPickerNewCanvas.ClickButtonOk", *picker, &ColorPickerNewCanvas::ClickButtonOk));
        CheckRegistered(registry.Register("ColorPickerNewCanvas.ClickButtonCancel", *picker,
                                          &ColorPickerNewCanvas::ClickButtonCancel));
        CheckRegistered(
            registry.Register("ColorPickerNewCanvas.ApplyHexInput", *picker, &ColorPickerNewCanvas::ApplyHexInput));
        CheckRegistered(
            registry.Register("ColorPickerNewCanvas.BeginEyedropper", *picker, &ColorPickerNewCanvas::BeginEyedropper));
        CheckRegistered(
            registry.Register("ColorPickerNewCanvas.EndEyedropper", *picker, &ColorPickerNewCanvas::EndEyedropper));
    }
    if (ColorPickerCanvas* panel = parts.colorPickerPanel) {
        CheckRegistered(
            registry.Register("ColorPickerCanvas.ClickButtonOk", *panel, &ColorPickerCanvas::ClickButtonOk));
        CheckRegistered(
            registry.Register("ColorPickerCanvas.ClickButtonCancel", *panel, &ColorPickerCanvas::ClickButtonCancel));
    }
}

nlohmann::json ColorScreensState(const EditorParts& parts) {
    // Stays null if the picker was never built, which a reader can tell from a picker that is
    // merely closed. The option and palette flags are false in both cases.
    nlohmann::json picker = nullptr;
    if (const ColorPickerNewCanvas* screen = parts.colorPicker) {
        const Engine::Color c = screen->currentColor;
        // Visible follows the screen's object, not its card. The hex text is what the field holds
        // at the moment, so during typing it can differ from currentColor, which is written as an
        // array of red, green, blue and alpha.
        picker = {{"visible", Shown(screen)},
                  {"hex", screen->colorInput ? screen->colorInput->text() : ""},
                  {"currentColor", {c.r, c.g, c.b, c.a}}};
    }
    return {{"option", Shown(parts.colorOptionCanvas)}, {"palette", Shown(parts.colorGridCanvas)}, {"picker", picker}};
}

}  // namespace Scenes
