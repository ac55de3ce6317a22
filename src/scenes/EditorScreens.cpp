// The editor's screens: the main screen around the model (header, tool group on the left, colour,
// history, zoom and view buttons on the right) and its panels; the dialogs, menu, toasts and
// rating prompts come from DialogScreens.

#include "core/BodyPartsViewer.h"
#include "core/Cape.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tooltip.h"
#include "scenes/BrushTools.h"
#include "scenes/ColorScreens.h"
#include "scenes/DialogScreens.h"
#include "scenes/EditorParts.h"
#include "scenes/ExportDialog.h"
#include "scenes/SkinScreens.h"
#include "scenes/ThemeScreens.h"
#include "scenes/UiKit.h"
#include "screens/CircleButton.h"
#include "screens/KeyboardShortcuts.h"
#include "screens/MasterCanvas.h"
#include "screens/MenuCanvas.h"
#include "screens/NewCharacterCanvas.h"

namespace Scenes {

namespace {

using Engine::SceneObject;

// In these anchors x runs from the left edge (0) to the right edge (1) and y from the bottom (0)
// to the top (1), so 0.5 is half height. Positions are offsets from the anchor: buttons on kLeft
// use a positive x and those on kRight a negative one to stay inside the canvas.
constexpr glm::vec2 kLeft{0.0f, 0.5f};
constexpr glm::vec2 kRight{1.0f, 0.5f};

// A layer over the whole canvas that groups buttons (they keep their own anchors).
SceneObject& Layer(const UiKit& ui, Engine::Transform& parent, const char* name) {
    SceneObject& layer = ui.runtime.CreateObject(name, &parent);
    // Filling the parent makes the layer's edges coincide with the canvas edges, so a button
    // anchored inside the layer lands where it would if it hung directly on the canvas.
    layer.AddComponent<Engine::RectTransform>().FillParent();
    return layer;
}

// RoundButton returns the scene object and hands the CircleButton back through its last parameter.
// The tooltip goes on the object, while the component is returned because that is what most
// MasterCanvas fields hold.
Main::View::CircleButton* Button(const UiKit& ui, Engine::Transform& parent, const char* name, char32_t glyph,
                                 glm::vec2 anchor, glm::vec2 position, const char* operation, const char* tooltip) {
    Main::View::CircleButton* circle = nullptr;
    SceneObject& object = ui.RoundButton(parent, name, glyph, anchor, position, operation, {}, &circle);
    object.AddComponent<Engine::Tooltip>(tooltip);
    return circle;
}

// Turns the rows of EditorShortcutList into live key bindings on the given object. The keys and
// the help texts come from the same rows, so a shortcut is added or changed in that list and not
// here.
void AddShortcuts(SceneObject& object) {
    auto& keys = object.AddComponent<Main::View::KeyboardShortcuts>();
    for (const ShortcutInfo& info : EditorShortcutList()) {
        if (info.key == Engine::KeyCode::None) continue;  // bound elsewhere or a pointer gesture: listed in the help only
        // The empty braces leave the operation's argument at its default, so an operation that
        // needs an argument can't be bound through the list as it stands; BuildPopup shows how a
        // binding passes one.
        keys.bindings.push_back({info.key, info.ctrl, info.shift, info.operation, {}, info.label});
    }
}

// Builds the canvas and fills in the MasterCanvas fields as the buttons are created. The buttons
// name their operations as strings, so a renamed "MasterCanvas.…" operation has to be changed
// here, in the popups and in EditorShortcutList alike. The returned reference is to the component
// on the new object, which BuildEditorScreens stores in the parts.
Main::View::MasterCanvas& BuildMainScreen(const UiKit& ui) {
    SceneObject& object = ui.runtime.CreateObject("MasterCanvas");
    // Leaning on the height keeps the columns clear of the top and bottom rows in wide, low windows.
    Engine::Canvas::AddScaled(object, 0, 0.75f);
    auto& screen = object.AddComponent<Main::View::MasterCanvas>();
    Engine::Transform& root = object.transform();

    SceneObject& header = ui.runtime.CreateObject("HeaderText", &root);
    // Anchored to the top centre, with the middle of the text 36 units below the edge;
    // kHeaderOffsetX shifts it sideways from the centre.
    ui.Place(header, {0.5f, 1.0f}, {kHeaderOffsetX, -36.0f}, {520.0f, 48.0f});
    screen.HeaderText = &header.AddComponent<Engine::Text>("cape 22x17");
    screen.HeaderText->fontSize = 30;
    screen.HeaderText->alignment = Engine::TextAnchor::MiddleCenter;
    // The header is only for reading, so it must not catch pointer hits meant for what lies behind
    // it.
    screen.HeaderText->raycastTarget = false;

    // The body button flips the side panels; in this design they hold nothing of their own: the
    // skin is painted in body mode, so the tool and action columns stay up in both modes.
    screen.leftPanel = &Layer(ui, root, "leftPanel");
    screen.rightPanel = &Layer(ui, root, "rightPanel");

    // The tool group on the left.
    SceneObject& left = Layer(ui, root, "toolColumn");
    // One row per button. The field member is the address of the MasterCanvas pointer that the
    // loop below fills in, so a row ties the button on screen to the member that stands for it.
    struct Tool {
        const char* name;
        char32_t glyph;
        const char* operation;
        Main::View::CircleButton** field;
        const char* tooltip;
    };
    // The order of the rows is the order on screen, from top to bottom.
    const Tool tools[] = {
        {"buttonPencil", Icon::Pencil, "MasterCanvas.ClickButtonPencil", &screen.buttonPencil, "Pencil (P)"},
        {"buttonBucket", Icon::Fill, "MasterCanvas.ClickButtonBucket", &screen.buttonBucket, "Fill (B)"},
        {"buttonDropper", Icon::Dropper, "MasterCanvas.ClickButtonDropper", &screen.buttonDropper,
         "Pick a colour from the model (I)"},
        {"buttonEraser", Icon::Eraser, "MasterCanvas.ClickButtonEraser", &screen.buttonEraser, "Eraser (E)"},
        {"buttonRotate", Icon::Rotate, "MasterCanvas.ClickButtonRotate", &screen.buttonRotate,
         "Turn the model without painting (R)"},
    };
    constexpr float kToolStep = 80.0f;
    for (size_t n = 0; n < std::size(tools); ++n) {
        // Centres the column on the anchor. With five tools the factor runs from 2 down to -2, so
        // the buttons sit at y = 160, 80, 0, -80 and -160; a sixth row would move them all up by
        // 40 to keep the column centred.
        float y = kToolStep * (float(std::size(tools) - 1) * 0.5f - float(n));
        *tools[n].field = Button(ui, left.transform(), tools[n].name, tools[n].glyph, kLeft, {56.0f, y},
                                 tools[n].operation, tools[n].tooltip);
    }

    // Colour, history, zoom and the model's layers on the right.
    SceneObject& right = Layer(ui, root, "actionColumn");
    // Laid out like Tool, but here the field may be null for a button that MasterCanvas doesn't
    // need to reach.
    struct Action {
        const char* name;
        char32_t glyph;
        const char* operation;
        Main::View::CircleButton** field;
        const char* tooltip;
    };
    const Action actions[] = {
        {"buttonColor", 0, "MasterCanvas.ClickButtonColor", &screen.buttonColor, "Paint colour (C)"},
        {"buttonUndo", Icon::Undo, "MasterCanvas.ClickButtonUndo", &screen.buttonUndo, "Undo (Ctrl+Z)"},
        {"buttonRedo", Icon::Redo, "MasterCanvas.ClickButtonRedo", &screen.buttonRedo, "Redo (Ctrl+Y)"},
        {"buttonZoomIn", Icon::ZoomIn, "MasterCanvas.ClickButtonZoomIn", &screen.buttonZoomIn, "Zoom in (+)"},
        {"buttonZoomOut", Icon::ZoomOut, "MasterCanvas.ClickButtonZoomOut", &screen.buttonZoomOut, "Zoom out (-)"},
    };
    for (size_t n = 0; n < std::size(actions); ++n) {
        // The same step and formula as the tool column. Both tables have five rows, so the buttons
        // on the two sides line up; a row added to one table alone would put them out of line.
        float y = kToolStep * (float(std::size(actions) - 1) * 0.5f - float(n));
        auto* circle = Button(ui, right.transform(), actions[n].name, actions[n].glyph, kRight, {-56.0f, y},
                              actions[n].operation, actions[n].tooltip);
        // Every present row names a field; the check is what lets a row go without one.
        if (actions[n].field) *actions[n].field = circle;
    }
    // How the model shows, in a row at the bottom right, above the banner.
    constexpr glm::vec2 kBottomRight{1.0f, 0.0f};
    // The three buttons of this row share this height and stand 80 apart, at x = -216, -136 and
    // -56 from the right edge. The rightmost has the same x as the action column above it.
    constexpr float kViewRowY = 104.0f;
    screen.buttonClothing =
        Button(ui, right.transform(), "buttonClothing", Icon::Layers, kBottomRight, {-216.0f, kViewRowY},
               "MasterCanvas.ClickButtonClothing", "Show or hide the outer layer (L)");
    // The returned button is dropped because no MasterCanvas field refers to it; the operation
    // name is its only link to the rest of the program.
    Button(ui, right.transform(), "buttonBodyParts", Icon::Body, kBottomRight, {-136.0f, kViewRowY},
           "BodyPartsController.OpenBodyPartsViewer", "Show or hide body parts");
    // The grid lines are the cape's, so the button goes with the cape mode, apart from the panel.
    Main::View::CircleButton* grid = Button(ui, root, "button_grid", Icon::Grid, kBottomRight, {-56.0f, kViewRowY},
                                            "MasterCanvas.GridsOnOff", "Grid lines (G)");
    // The field takes the whole object rather than the CircleButton, so that hiding the button
    // also hides everything attached to it.
    screen.button_grid = &grid->gameObject();
    grid->MarkSelected();  // the grid lines start shown

    // The design's own commands along the top.
    constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
    // With y = 1 the anchor lies on the top edge, which is why the offsets along this row have a
    // negative y. From the left the buttons stand at x = 56, 136, 216 and 296, from the right at
    // -56 and -136.
    constexpr glm::vec2 kTopRight{1.0f, 1.0f};
    screen.button_new_for_cape = &Button(ui, root, "button_new_for_cape", Icon::NewDesign, kTopLeft, {56.0f, -44.0f},
                                         "MasterCanvas.ClickButtonCapePick", "New design or import a picture (N)")
                                      ->gameObject();
    // In body mode the same place holds the new-skin button.
    screen.button_new = &Button(ui, root, "button_new", Icon::NewDesign, kTopLeft, {56.0f, -44.0f},
                                "MasterCanvas.ClickButtonNew", "New skin (Shift+N)")
                             ->gameObject();
    // Both "new" buttons lie at (56, -44), so only one of them may be active at a time. The scene
    // starts with the cape's one showing; leaving both active would stack them.
    screen.button_new->SetActive(false);
    screen.buttonSave = Button(ui, root, "buttonSave", Icon::Save, kTopLeft, {136.0f, -44.0f},
                               "MasterCanvas.ClickButtonSave", "Export (Ctrl+S)");
    // buttonSave and button_save are two views of one button: the first is the component, the
    // second the object that carries it. Anything that replaces the button has to update both.
    screen.button_save = &screen.buttonSave->gameObject();
    Button(ui, root, "buttonTheme", Icon::Theme, kTopLeft, {216.0f, -44.0f}, "MasterCanvas.OnClickSelectThemeButton",
           "Background");
    screen.buttonTriggeredAd = Button(ui, root, "buttonTriggeredAd", Icon::Heart, kTopLeft, {296.0f, -44.0f},
                                      "MasterCanvas.ClickButtonTriggeredAd", "Support us: watch an ad");
    Button(ui, root, "buttonMenu", Icon::Menu, kTopRight, {-56.0f, -44.0f}, "MasterCanvas.ClickButtonMenu", "Menu (M)");
    screen.buttonBody = Button(ui, root, "buttonBody", Icon::Character, kTopRight, {-136.0f, -44.0f},
                               "MasterCanvas.ClickButtonBody", "Switch between the cape and the body preview (A)");

    // The bindings hang on the main screen's own object, next to the MasterCanvas whose operations
    // most of them call.
    AddShortcuts(object);
    return screen;
}

// A modal card with a title, a message and a column of buttons; starts hidden.
struct PopupButton {
    const char* name;
    const char* label;
    const char* operation;
    // Handed to the operation on a click and, for the highlighted button, on Return as well. The
    // two import buttons use it to call one operation with different values.
    Engine::OperationArgument argument = {};
    // Draws the button in the accent colour and makes it the one Return presses. If several rows
    // set it, all get the colour but only the first gets the key.
    bool primary = false;
};

// Sizes the card from its content, stacks the message and the buttons downwards from the title,
// and returns the popup hidden. The order of the buttons matters beyond the layout: the last one's
// operation is also what Escape calls, so a way out has to come last. The message may be null, in
// which case no room is kept for it.
SceneObject& BuildPopup(const UiKit& ui, const char* name, const char* title, const char* message,
                        std::initializer_list<PopupButton> buttons, int sortingOrder = 12) {
    SceneObject& object = ui.runtime.CreateObject(name);
    const float messageHeight = message ? 70.0f : 0.0f;
    // The fixed 110 covers 76 for the title above and 34 below the last button. Seven buttons
    // without a message give 110 + 378 = 488; two buttons with a message give 110 + 70 + 108 =
    // 288.
    const glm::vec2 size{460.0f, 110.0f + messageHeight + 54.0f * float(buttons.size())};
    SceneObject& card = ui.ModalPanel(object, size, title);
    // This has to follow ModalPanel, since the canvas is expected to be on the object by then. A
    // higher order draws the popup over those with a lower one.
    object.GetComponent<Engine::Canvas>()->sortingOrder = sortingOrder;
    // From here y is the top of the free space, measured from the middle of the card, and each
    // element moves it down. For a card 288 high it starts at 144 - 76 = 68.
    float y = size.y * 0.5f - 76.0f;
    if (message) {
        SceneObject& text = ui.runtime.CreateObject("Message", &card.transform());
        // The text is 64 high and centred 24 below y. On the 288 card it spans 76 to 12, and the
        // first button slot begins at -2.
        ui.Place(text, {0.5f, 0.5f}, {0.0f, y - 24.0f}, {size.x - 48.0f, 64.0f});
        auto& label = text.AddComponent<Engine::Text>(message);
        label.fontSize = 18;
        label.alignment = Engine::TextAnchor::MiddleCenter;
        label.raycastTarget = false;
        y -= messageHeight;
    }
    for (const PopupButton& button : buttons) {
        // Half a slot before the button and half after it, because positions are centres. Each
        // slot is 54 high and the button 44, which leaves a gap of 10; on the 288 card the two
        // buttons land at -29 and -83.
        y -= 27.0f;
        ui.TextButton(card.transform(), button.name, button.label, {0.0f, y}, {320.0f, 44.0f}, button.operation,
                      button.primary ? kAccent : kButtonColor, button.argument);
        y -= 27.0f;
    }
    // The last button (Cancel, Stay, OK) is the way out; Return presses the highlighted one.
    if (buttons.size() > 0) ui.EscapeCalls(object, std::data(buttons)[buttons.size() - 1].operation);
    for (const PopupButton& button : buttons) {
        if (!button.primary) continue;
        // The binding carries the button's argument too, so Return does the same as a click. The
        // loop stops after the first highlighted button, as two bindings on Return would compete.
        auto& keys = object.AddComponent<Main::View::KeyboardShortcuts>();
        keys.bindings.push_back({Engine::KeyCode::Return, false, Main::View::KeyboardShortcuts::Shift::Either,
                                 button.operation, button.argument, "Return"});
        break;
    }
    // Hidden only once it is complete; the popup stays so until something activates the returned
    // object.
    object.SetActive(false);
    return object;
}

// Stores each popup in its MasterCanvas field, so the main screen has to be built first. The state
// report reads the same four fields to tell which popup is open.
void BuildMainScreenPopups(const UiKit& ui, Main::View::MasterCanvas& screen) {
    // No message is passed, so the seven buttons start right below the title. The highlighted
    // first row makes Return create a 22x17 cape, and Cancel at the end serves Escape.
    screen.capePickFromGalleryPopup = &BuildPopup(
        ui, "capePickFromGalleryPopup", "New design", nullptr,
        {{"buttonNewCape2217", "Cape 22x17", "MasterCanvas.CreateNewCape2217", {}, true},
         {"buttonNewCape6432", "Cape in a 64x32 picture", "MasterCanvas.CreateNewCape6432"},
         {"buttonNewCape512256", "HD cape, 512x256", "MasterCanvas.CreateNewCape512256"},
         {"buttonNewElytra6432", "Elytra 64x32", "MasterCanvas.CreateNewElytra6432"},
         {"buttonPickCape", "Import a cape picture…", "MasterCanvas.OnclickCapePickFromGalleryButton", 0},
         {"buttonPickElytra", "Import an elytra picture…", "MasterCanvas.OnclickElytraPickFromGalleryButton"},
         {"buttonNewCancel", "Cancel", "MasterCanvas.OnclickCapePickFromGalleryCancelButton"}});
    // "Choose another picture" calls the same operation as the cape import above but with 1
    // instead of 0, which lets that operation tell the two popups apart.
    screen.capePickFromGalleryNotSupported = &BuildPopup(
        ui, "capePickFromGalleryNotSupported", "Picture not supported",
        "Capes take 22x17, 64x32 or 512x256 pictures;\nelytras take 64x32 pictures.",
        {{"buttonPickAgain", "Choose another picture…", "MasterCanvas.OnclickCapePickFromGalleryButton", 1, true},
         {"buttonNotSupportedCancel", "Cancel", "MasterCanvas.OnClickCapePickFromGalleryNotSupportedCancelButton"}});
    // The only button is both highlighted and last, so Return and Escape both close the popup.
    screen.internetconnectionPopup =
        &BuildPopup(ui, "internetconnectionPopup", "No internet connection",
                    "Dorvane works offline; sharing, store pages\nand new promotions need a connection.",
                    {{"buttonInternetOk", "OK", "MasterCanvas.CloseInternetPopup", {}, true}});
    // "Stay" is highlighted and last, so neither Return nor Escape can leave the program by
    // accident. The order of 22 puts this question above the other popups, which use the default
    // of 12.
    screen.exitPopup = &BuildPopup(ui, "exitPopup", "Leave Dorvane?", "Your design is saved as you go.",
                                   {{"buttonExitYes", "Leave", "MasterCanvas.OnClickexitYes"},
                                    {"buttonExitNo", "Stay", "MasterCanvas.CloseExitPopup", {}, true}},
                                   22);
}

// Each row pairs a button that toggles one part with a disc whose Image is stored in the panel, so
// the panel can show the part's state. The discs get no state here; that is left to
// BodyPartsViewer.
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
        // The six rows run from 140 down to -120 in steps of 52, which leaves room for the OK
        // button at -190. A seventh row would land at -172 and overlap it.
        float y = 140.0f - 52.0f * float(n);
        SceneObject& button = ui.TextButton(card.transform(), rows[n].label, rows[n].label, {20.0f, y}, {260.0f, 42.0f},
                                            rows[n].operation, kButtonColor);
        SceneObject& light = ui.runtime.CreateObject("Shown", &button.transform());
        // Anchored to the button's left edge and moved 34 further left, so the disc stands beside
        // the button. The button itself is shifted 20 to the right in the card to make room for
        // it.
        ui.Place(light, {0.0f, 0.5f}, {-34.0f, 0.0f}, {26.0f, 26.0f});
        auto& indicator = light.AddComponent<Engine::Image>(Engine::Sprite::Whole(ui.disc));
        indicator.raycastTarget = false;
        *rows[n].indicator = &indicator;
    }
    ui.TextButton(card.transform(), "OK", "OK", {0.0f, -190.0f}, {160.0f, 44.0f}, "BodyPartsViewer.ClickButtonOk",
                  kAccent);
    // Escape does the same as OK. There is no cancel, because every toggle is an operation of its
    // own and nothing waits for confirmation.
    ui.EscapeCalls(object, "BodyPartsViewer.ClickButtonOk");
    object.SetActive(false);
    return panel;
}

}  // namespace

// The one list behind both the key bindings and the help. It is built on the first call and kept
// for the life of the program, so callers may hold on to the reference.
const std::vector<ShortcutInfo>& EditorShortcutList() {
    using Engine::KeyCode;
    using Shift = Main::View::KeyboardShortcuts::Shift;
    // Each row gives the key, whether Ctrl is held, the state of Shift, the operation, the keys as
    // text and the description. Rows may share a key as long as Ctrl or Shift tells them apart: B
    // alone fills, Shift+B changes the fill mode and Ctrl+Shift+B toggles filling across faces.
    // Shift::Either would match both of the first two, so it suits only keys with a single
    // meaning, such as the brackets or plus and minus.
    static const std::vector<ShortcutInfo> list = {
        {KeyCode::P, false, Shift::Up, "MasterCanvas.ClickButtonPencil", "P", "pencil"},
        {KeyCode::B, false, Shift::Up, "MasterCanvas.ClickButtonBucket", "B", "fill"},
        {KeyCode::I, false, Shift::Up, "MasterCanvas.ClickButtonDropper", "I", "dropper"},
        {KeyCode::E, false, Shift::Up, "MasterCanvas.ClickButtonEraser", "E", "eraser"},
        {KeyCode::R, false, Shift::Up, "MasterCanvas.ClickButtonRotate", "R", "turn"},
        {KeyCode::C, false, Shift::Up, "MasterCanvas.ClickButtonColor", "C", "colours"},
        {KeyCode::Z, true, Shift::Up, "MasterCanvas.ClickButtonUndo", "Ctrl+Z", "undo"},
        {KeyCode::Y, true, Shift::Up, "MasterCanvas.ClickButtonRedo", "Ctrl+Y", "redo"},
        {KeyCode::Z, true, Shift::Down, "MasterCanvas.ClickButtonRedo", "Ctrl+Shift+Z", "redo"},
        {KeyCode::Plus, false, Shift::Either, "MasterCanvas.ClickButtonZoomIn", "+", "zoom in"},
        {KeyCode::Minus, false, Shift::Either, "MasterCanvas.ClickButtonZoomOut", "-", "zoom out"},
        {KeyCode::G, false, Shift::Up, "MasterCanvas.GridsOnOff", "G", "grid lines"},
        {KeyCode::L, false, Shift::Up, "MasterCanvas.ClickButtonClothing", "L", "outer layer"},
        {KeyCode::N, false, Shift::Up, "MasterCanvas.ClickButtonCapePick", "N", "new design or import"},
        {KeyCode::N, false, Shift::Down, "MasterCanvas.ClickButtonNew", "Shift+N", "new skin"},
        {KeyCode::S, true, Shift::Up, "MasterCanvas.ClickButtonSave", "Ctrl+S", "export"},
        {KeyCode::M, false, Shift::Up, "MasterCanvas.ClickButtonMenu", "M", "menu"},
        {KeyCode::F1, false, Shift::Up, "MasterCanvas.OnClickTutorialButton", "F1", "this help"},
        {KeyCode::D, false, Shift::Up, "MasterCanvas.OnClickCollectionView", "D", "ready-made designs"},
        {KeyCode::K, false, Shift::Up, "MasterCanvas.OnClickCapSelectionButton", "K", "cape catalogue"},
        // Bound by the camera and the recent designs themselves; listed here for the help.
        {KeyCode::None, false, Shift::Either, "", "Home", "reset the view"},
        {KeyCode::None, false, Shift::Either, "", "1 - 4", "front, back, sides"},
        {KeyCode::None, false, Shift::Either, "", "Ctrl+O", "recent designs"},
        // Flood fill.
        {KeyCode::B, false, Shift::Down, "Fill.ToggleMode", "Shift+B", "fill mode: whole face / flood fill"},
        {KeyCode::B, true, Shift::Down, "Fill.ToggleAcrossFaces", "Ctrl+Shift+B", "flood fill across faces"},
        // The animated preview.
        {KeyCode::A, false, Shift::Up, "MasterCanvas.ClickButtonBody", "A", "body (preview) / cape"},
        {KeyCode::S, false, Shift::Up, "PreviewStage.TogglePaintSkin", "S", "body mode: preview / paint the skin"},
        {KeyCode::V, false, Shift::Up, "PreviewStage.NextAnimation", "V", "preview: next animation"},
        // Brush tools.
        {KeyCode::LeftBracket, false, Shift::Either, "Brush.SmallerSize", "[", "smaller brush"},
        {KeyCode::RightBracket, false, Shift::Either, "Brush.BiggerSize", "]", "bigger brush"},
        {KeyCode::X, false, Shift::Up, "Brush.ToggleMirror", "X", "mirror painting"},
        {KeyCode::W, false, Shift::Up, "Brush.ToggleCrossEdges", "W", "strokes cross edges"},
        {KeyCode::U, false, Shift::Up, "MasterCanvas.ClickButtonRectangle", "U", "rectangle"},
        {KeyCode::U, false, Shift::Down, "Brush.ToggleRectangleFilled", "Shift+U", "filled rectangle"},
        {KeyCode::E, false, Shift::Down, "Brush.ToggleEraserLines", "Shift+E", "eraser fills gaps"},
        {KeyCode::H, false, Shift::Up, "MasterCanvas.ClickButtonDarken", "H", "darken brush"},
        {KeyCode::J, false, Shift::Up, "MasterCanvas.ClickButtonLighten", "J", "lighten brush"},
        {KeyCode::Q, false, Shift::Up, "MasterCanvas.ClickButtonNoise", "Q", "noise brush"},
        {KeyCode::None, false, Shift::Down, "", "Shift+click", "straight line"},
        // Recording a clip of the 3D view.
        {KeyCode::R, true, Shift::Up, "ClipRecorder.Record", "Ctrl+R", "record a clip"},
        // The 2D texture view.
        {KeyCode::Tab, false, Shift::Up, "TextureView.Toggle", "Tab", "2D texture view"},
    };
    return list;
}

// Runs the builders in order, each leaving its results in the parts for the next. The main screen
// comes first because the popups and the wiring at the end dereference it, and the dialogs come
// before their operations are registered. The cape isn't built here: it must already be in the
// parts if the main screen is to know it.
void BuildEditorScreens(Engine::Runtime& runtime, EditorParts& parts) {
    UiKit ui(runtime);
    parts.masterCanvas = &BuildMainScreen(ui);
    BuildBrushControls(ui, parts);
    BuildMainScreenPopups(ui, *parts.masterCanvas);
    parts.bodyPartsViewer = &BuildBodyPartsPanel(ui);
    BuildColorScreens(ui, parts);
    BuildThemes(ui, parts);
    BuildSkinScreens(ui, parts);
    BuildDialogScreens(ui, parts);
    RegisterDialogOperations(runtime, parts);
    BuildExportDialog(ui, parts);
    BuildShownStates(ui, parts);

    // These fields point at things made by other builders, so they can be set only after those
    // have run; moved further up, they would pick up null pointers.
    Main::View::MasterCanvas& screen = *parts.masterCanvas;
    screen.tutorialPanel = parts.menuCanvas ? parts.menuCanvas->tutorialPanel : nullptr;
    screen.selectThemePanel = parts.selectThemePanel;
    // Without a cape this is null, and the null also goes into the EditorScreens list below as its
    // second entry.
    screen.mainCap = parts.cape ? &parts.cape->gameObject() : nullptr;
    // What the collection view hides: the main screen and the models.
    screen.EditorScreens = {&screen.gameObject(), screen.mainCap};
}

}  // namespace Scenes
