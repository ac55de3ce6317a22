/*
 * Builds the export dialog as a hidden modal card and ties its buttons to SaveCharacterCanvas by
 * operation name. BuildExportDialog creates the card, hands the title and the form buttons to the
 * dialog component and publishes that component as parts.saveCharacter. RegisterExportOperations
 * reads the pointer, so it has to run after the build. A button holds a name and an argument, and
 * its click reaches the dialog through the registry, so the names in the builder, the registration
 * and the list must match exactly.
 */
#include "scenes/ExportDialog.h"

#include "engine/core/OperationRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/UiKit.h"
#include "screens/SaveCharacterCanvas.h"

namespace Scenes {

namespace {

using Engine::SceneObject;
using Main::View::SaveCharacterCanvas;

constexpr int kExportOrder = 12;
constexpr char32_t kGalleryGlyph = 0xF03E;  // Font Awesome picture
constexpr char32_t kGameGlyph = 0xF11B;     // Font Awesome gamepad

// One form: a tall button with a picture glyph and its name, bound to a gallery export (the form
// `argument` of ClickGalleryButton, by default).
SceneObject& FormButton(const UiKit& ui, SceneObject& card, const char* name, const char* label, float x,
                        Engine::OperationArgument argument,
                        const char* operation = "SaveCharacterCanvas.ClickGalleryButton") {
    // The button's own label stays empty because the picture and the caption are separate
    // children, above and below its middle. The argument goes along with the operation, which lets
    // several forms share ClickGalleryButton: Cape6432 passes 1 and Elytra6432 passes 3.
    SceneObject& button = ui.TextButton(card.transform(), name, "", {x, 30.0f}, {190.0f, 150.0f}, operation,
                                        kButtonColor, argument);
    SceneObject& glyph = ui.runtime.CreateObject("Glyph", &button.transform());
    ui.Place(glyph, {0.5f, 0.5f}, {0.0f, 22.0f}, {80.0f, 70.0f});
    Engine::Text& icon = ui.Label(glyph.transform(), "Icon", Utf8(kGalleryGlyph), 44, true);
    icon.color = kAccent;
    SceneObject& caption = ui.runtime.CreateObject("Caption", &button.transform());
    ui.Place(caption, {0.5f, 0.0f}, {0.0f, 34.0f}, {180.0f, 50.0f});
    ui.Label(caption.transform(), "Text", label, 17);
    return button;
}

}  // namespace

void BuildExportDialog(const UiKit& ui, EditorParts& parts) {
    SceneObject& object = ui.runtime.CreateObject("SaveCharacterCanvas");
    SceneObject& card = ui.ModalPanel(object, {520.0f, 400.0f}, "Export Cape");
    // ModalPanel must have put a Canvas on the object by now: the pointer is used unchecked.
    object.GetComponent<Engine::Canvas>()->sortingOrder = kExportOrder;
    // Built inactive, so that the dialog chooses its forms when it is first shown.
    object.SetActive(false);
    auto& dialog = object.AddComponent<SaveCharacterCanvas>();
    // The title is found by position, not by name: the card's first child has to be the one that
    // carries the title's Text.
    dialog.tileText = card.transform().children().front()->gameObject().GetComponent<Engine::Text>();
    dialog.infoCanvas = parts.infoCanvas;
    // At 190 units wide, buttons centred on -105 and 105 span -200 to -10 and 10 to 200, which
    // leaves a gap of 20. The forms placed at 0 span -95 to 95 and would cover parts of both, so
    // showing other forms together needs new positions.
    dialog.Cape2217 = &FormButton(ui, card, "Cape2217", "Cape 22x17\nto the gallery", -105.0f, 0);
    dialog.Cape6432 = &FormButton(ui, card, "Cape6432", "Cape 64x32\nto the gallery", 105.0f, 1);
    dialog.Cape512256 = &FormButton(ui, card, "Cape512256", "HD cape 512x256\nto the gallery", 0.0f, 2);
    dialog.Elytra6432 = &FormButton(ui, card, "Elytra6432", "Elytra 64x32\nto the gallery", 0.0f, 3);
    dialog.CharacterSkin = &FormButton(ui, card, "CharacterSkin", "Character skin\nto the gallery", 0.0f, 4);
    // Has an operation of its own, so it passes an empty argument instead of a form number.
    dialog.SkinGallery = &FormButton(ui, card, "SkinGallery", "Skin 64x64\nto the gallery", 0.0f, {},
                                     "SaveCharacterCanvas.ClickSkinGalleryButton");

    SceneObject& game = ui.TextButton(card.transform(), "ButtonMCPE", "   Into the game (custom.png)", {0.0f, -95.0f},
                                      {400.0f, 46.0f}, "SaveCharacterCanvas.ClickMCPEButton", kAccent);
    // The glyph is anchored to the button's left edge, 34 units in; the spaces that open the label
    // keep the words clear of it.
    SceneObject& gameGlyph = ui.runtime.CreateObject("Glyph", &game.transform());
    ui.Place(gameGlyph, {0.0f, 0.5f}, {34.0f, 0.0f}, {40.0f, 40.0f});
    ui.Label(gameGlyph.transform(), "Icon", Utf8(kGameGlyph), 22, true);
    ui.TextButton(card.transform(), "ButtonClose", "Close", {0.0f, -155.0f}, {160.0f, 42.0f},
                  "SaveCharacterCanvas.ClickCloseButton", kButtonColor);
    ui.EscapeCalls(object, "SaveCharacterCanvas.ClickCloseButton");
    parts.saveCharacter = &dialog;
}

void RegisterExportOperations(Engine::Runtime& runtime, const EditorParts& parts) {
    // Without a built dialog there is no target for the operations, so none is registered.
    if (!parts.saveCharacter) return;
    auto& registry = runtime.GetService<Engine::OperationRegistry>();
    SaveCharacterCanvas& dialog = *parts.saveCharacter;
    CheckRegistered(
        registry.Register("SaveCharacterCanvas.ClickGalleryButton", dialog, &SaveCharacterCanvas::ClickGalleryButton));
    CheckRegistered(
        registry.Register("SaveCharacterCanvas.ClickMCPEButton", dialog, &SaveCharacterCanvas::ClickMCPEButton));
    CheckRegistered(registry.Register("SaveCharacterCanvas.ClickSkinGalleryButton", dialog,
                                      &SaveCharacterCanvas::ClickSkinGalleryButton));
    CheckRegistered(
        registry.Register("SaveCharacterCanvas.ClickCloseButton", dialog, &SaveCharacterCanvas::ClickCloseButton));
    CheckRegistered(registry.Register("SaveCharacterCanvas.Hide", dialog, &SaveCharacterCanvas::Hide));
}

const std::vector<OperationInfo>& ExportOperationList() {
    // Built on the first call and shared afterwards. It is kept by hand: an operation added to
    // RegisterExportOperations needs its entry here too.
    static const std::vector<OperationInfo> list = {
        {"SaveCharacterCanvas.ClickGalleryButton", "form 0-3",
         "close the dialog; forced ad gate, then the gallery export of that form (0 cape 22x17, 1 cape 64x32, 2 cape "
         "512x256, 3 elytra), or the toast \"Ad is not Loaded\""},
        {"SaveCharacterCanvas.ClickMCPEButton", "",
         "close the dialog; the 22x17 gallery copy at once, then two forced ad gates, then custom.png in the game; in "
         "body mode: one forced ad gate, then the skin into custom.png"},
        {"SaveCharacterCanvas.ClickSkinGalleryButton", "",
         "body mode: close the dialog; forced ad gate, then the skin into the album Dorvane (Skin.png, or the next "
         "free name)"},
        {"SaveCharacterCanvas.ClickCloseButton", "", "close the export dialog"},
        {"SaveCharacterCanvas.Hide", "", "close the export dialog"},
    };
    return list;
}

}  // namespace Scenes
