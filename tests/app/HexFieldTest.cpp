// The colour picker's hex field as a mouse-and-keyboard user works it.

#include <string>

#include "EditorFixture.h"
#include "core/ColorController.h"
#include "engine/platform/Clipboard.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "screens/ColorOptionCanvas.h"
#include "screens/ColorPickerNewCanvas.h"

namespace {

using Engine::KeyCode;

// Opens the gradient picker in its constructor, so every test starts with the hex field on screen.
// The helpers drive it only through simulated mouse and keyboard input.
struct Picker : EditorFixture {
    Picker() {
        Build();
        Call("MasterCanvas.ClickButtonColor");
        Call("ColorOptionCanvas.ClickButtonGradient");
        Step(2);
    }
    Main::View::ColorPickerNewCanvas& picker() { return *parts().colorPicker; }
    Engine::InputField& field() { return *picker().colorInput; }
    glm::vec2 FieldPoint() {
        return field().gameObject().GetComponent<Engine::RectTransform>()->GetScreenRect().center();
    }
    // Press and release each get a frame of their own, so the editor sees them as separate events.
    void Click(glm::vec2 at) {
        input.Press(at);
        Step();
        input.Release();
        Step();
    }
    // Holds Ctrl around the key for shortcuts; with ctrl false it is a plain key press.
    void Chord(KeyCode key, bool ctrl) {
        if (ctrl) input.KeyDown(KeyCode::LeftControl);
        input.KeyDown(key);
        Step();
        input.KeyUp(key);
        if (ctrl) input.KeyUp(KeyCode::LeftControl);
        Step();
    }
    // Converts to 8 bits per channel, so colours can be compared exactly with kOrange.
    Engine::Color32 Paint() { return parts().color->currentColor.ToColor32(); }
};

constexpr Engine::Color32 kOrange{0xFF, 0xAA, 0x00, 0xFF};

}  // namespace

TEST(HexField, AClickAndATypedColourReplaceTheShownOneAndPreviewAtOnce) {
    Picker editor;
    ASSERT_EQ(editor.field().text().size(), 7u);
    // Were the field already showing the typed colour, the checks below would pass without any
    // typing.
    ASSERT_NE(editor.field().text(), "#FFAA00");
    editor.Click(editor.FieldPoint());
    ASSERT_TRUE(editor.field().isFocused());
    editor.input.Type("#FFAA");
    editor.Step();
    // Only the typed characters remain, so the click must have selected the seven characters shown
    // before.
    EXPECT_EQ(editor.field().text(), "#FFAA");
    editor.input.Type("00");
    editor.Step();
    EXPECT_EQ(editor.field().text(), "#FFAA00");
    // The swatch follows as soon as six digits are there, before Return. The paint is checked only
    // after OK.
    EXPECT_EQ(editor.picker().colorImage->color.ToColor32(), kOrange) << "the swatch previews a whole colour";
    editor.Chord(KeyCode::Return, false);
    EXPECT_FALSE(editor.field().isFocused());
    EXPECT_EQ(editor.field().text(), "#FFAA00");
    EXPECT_EQ(editor.picker().currentColor.ToColor32(), kOrange);
    editor.Call("ColorPickerNewCanvas.ClickButtonOk");
    EXPECT_EQ(editor.Paint(), kOrange);
}

TEST(HexField, SelectAllCopyAndPasteGoThroughTheClipboard) {
    Picker editor;
    auto& clipboard = editor.runtime.GetService<Engine::Clipboard>();
    const std::string shown = editor.field().text();
    editor.Click(editor.FieldPoint());
    editor.Click(editor.FieldPoint());  // the caret, no selection now
    ASSERT_EQ(editor.field().selectionStart(), editor.field().selectionEnd());
    editor.Chord(KeyCode::A, true);
    editor.Chord(KeyCode::C, true);
    EXPECT_EQ(clipboard.GetText(), shown);
    EXPECT_FALSE(editor.parts().colorOptionCanvas->gameObject().ActiveInHierarchy()) << "C is not a shortcut here";

    // Lower case on purpose: the field keeps the text as it was pasted, and the colour read from
    // it is the same orange.
    clipboard.SetText("#ffaa00");
    editor.Chord(KeyCode::A, true);
    editor.Chord(KeyCode::V, true);
    EXPECT_EQ(editor.field().text(), "#ffaa00");
    EXPECT_EQ(editor.picker().colorImage->color.ToColor32(), kOrange);
    // Escape ends the edit first; the picker stays.
    editor.Chord(KeyCode::Escape, false);
    // Escape takes away the focus but does not drop the pasted colour, which stays the picker's
    // current one.
    EXPECT_FALSE(editor.field().isFocused());
    EXPECT_TRUE(editor.picker().gameObject().ActiveInHierarchy());
    EXPECT_EQ(editor.picker().currentColor.ToColor32(), kOrange);
}
