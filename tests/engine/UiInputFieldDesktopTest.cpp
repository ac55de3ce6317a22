// The text field as a desktop user works it: selection (keys, drag, select-all on focus), typing
// over the selection and into a full field, and copy, cut and paste through the clipboard.

#include <gtest/gtest.h>

#include <variant>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/Clipboard.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace {

// Inside the field's box, which spans x 100 to 400 and y 100 to 140, and to the right of the short
// test texts, so a press here puts the caret after the last character.
constexpr glm::vec2 kFieldEnd{390, 120};
// The label is inset by 4 from the field's left edge at 100, so x 104 is where the text begins and
// a drag to it reaches index 0.
constexpr glm::vec2 kFieldStart{104, 120};

// A key press with its modifiers, in the order key, ctrl, shift: {LeftArrow, false, true} is
// shift+left.
struct Chord {
    KeyCode key;
    bool ctrl = false;
    bool shift = false;
};
using Op = std::variant<std::string, Chord>;

// The runtime is declared first because the members below are initialised from it in declaration
// order. The field pointer is null until the constructor body has built the widget tree.
struct UiInputFieldDesktop : ::testing::Test {
    Runtime runtime;
    Input& input = runtime.GetService<Input>();
    ScriptedInput source{input};
    SceneObject& root = runtime.CreateObject("canvas");
    Canvas& canvas = root.AddComponent<Canvas>();
    InputField* field = nullptr;

    UiInputFieldDesktop() {
        SceneObject& object = runtime.CreateObject("field", &root.transform());
        auto& rect = object.AddComponent<RectTransform>();
        // With anchors and pivot all at the bottom-left corner, anchoredPosition is the box's
        // corner and sizeDelta its size, which is what the two press points above rely on.
        rect.SetAnchors({0, 0}, {0, 0});
        rect.pivot = {0, 0};
        rect.anchoredPosition = {100, 100};
        rect.sizeDelta = {300, 40};
        object.AddComponent<Image>();
        SceneObject& label = runtime.CreateObject("text", &object.transform());
        label.AddComponent<RectTransform>().FillParent(4);
        auto& text = label.AddComponent<Text>("");
        // The label covers most of the field, so it opts out of raycasts and presses land on the
        // field's own image.
        text.raycastTarget = false;
        field = &object.AddComponent<InputField>();
        field->textComponent = &text;
    }

    void Frame() { runtime.Step(1.0f / 60); }
    void Tap(glm::vec2 at) {
        // Press and release both come before the single step, so one frame handles the whole
        // click.
        source.Press(at);
        source.Release();
        Frame();
    }
    void Do(const Op& op) {
        if (auto* typed = std::get_if<std::string>(&op)) {
            source.Type(*typed);
            Frame();
            return;
        }
        const Chord& chord = std::get<Chord>(op);
        // Modifiers go down before the key and come up after it, so the frame that handles the key
        // sees them held.
        if (chord.ctrl) source.KeyDown(KeyCode::LeftControl);
        if (chord.shift) source.KeyDown(KeyCode::LeftShift);
        source.KeyDown(chord.key);
        Frame();
        source.KeyUp(chord.key);
        if (chord.shift) source.KeyUp(KeyCode::LeftShift);
        if (chord.ctrl) source.KeyUp(KeyCode::LeftControl);
        // A second frame takes in the releases before the next step, so two shift+left chords in a
        // row count as two presses.
        Frame();
    }
    // A missing object and an inactive one both count as not shown, so the checks don't depend on
    // when the field creates its caret or selection objects.
    bool Shown(const char* name) {
        SceneObject* object = runtime.Find(name);
        return object && object->ActiveInHierarchy();
    }
};

// In the shift+home case the caret goes from 4 to 3, the selection covers 0 to 3, and Backspace
// leaves "d". In the last case the field is already at its limit of 7, so "AA" typed at index 1
// replaces "FF" instead of being dropped.
TEST_F(UiInputFieldDesktop, SelectsTypesOverTheSelectionAndUsesTheClipboard) {
    const struct Case {
        const char* name;
        std::string initial;
        int limit;
        bool selectAllOnFocus;
        std::string clipboard;
        std::vector<Op> ops;
        std::string text;
        std::string copied;
    } cases[] = {
        {"focus selects all, typing replaces", "#FFE264", 7, true, "", {std::string("#FFAA00")}, "#FFAA00", ""},
        {"ctrl+a then type", "hello", 0, false, "", {Chord{KeyCode::A, true}, std::string("x")}, "x", ""},
        {"shift+left selects", "abcd", 0, false, "", {Chord{KeyCode::LeftArrow, false, true},
          Chord{KeyCode::LeftArrow, false, true}, std::string("Z")}, "abZ", ""},
        {"shift+home selects to the start", "abcd", 0, false, "", {Chord{KeyCode::LeftArrow},
          Chord{KeyCode::Home, false, true}, Chord{KeyCode::Backspace}}, "d", ""},
        {"copy", "#123456", 7, true, "", {Chord{KeyCode::C, true}}, "#123456", "#123456"},
        {"cut", "abcd", 0, false, "", {Chord{KeyCode::A, true}, Chord{KeyCode::X, true}}, "", "abcd"},
        {"paste over all", "#FFE264", 7, true, "#00ff7f", {Chord{KeyCode::V, true}}, "#00ff7f", "#00ff7f"},
        {"paste is cut to the limit", "", 4, false, "abcdef", {Chord{KeyCode::V, true}}, "abcd", "abcdef"},
        {"a full field types over", "#FFE264", 7, false, "",
         {Chord{KeyCode::Home}, Chord{KeyCode::RightArrow}, std::string("AA")}, "#AAE264", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clipboard& clipboard = runtime.GetService<Clipboard>();
        // The clipboard is shared by the cases, so it is set afresh here; otherwise text copied by
        // one case would still be there in the next.
        clipboard.SetText(c.clipboard);
        field->characterLimit = c.limit;
        // This has to be set before the tap below, since it takes effect at the moment the field
        // gains focus.
        field->selectAllOnFocus = c.selectAllOnFocus;
        field->SetTextWithoutNotify(c.initial);
        Tap(kFieldEnd);
        ASSERT_TRUE(field->isFocused());
        for (const Op& op : c.ops) Do(op);
        EXPECT_EQ(field->text(), c.text);
        // An empty expected copy means the clipboard must still hold what the case put there.
        // Pasting "abcdef" into a limit of 4 shortens the field's text, not the clipboard's.
        EXPECT_EQ(clipboard.GetText(), c.copied.empty() ? c.clipboard : c.copied);
        // Dropping focus makes the next case's tap a new focus, so select-all can act again.
        field->DeactivateInputField();
        Frame();
    }
}

TEST_F(UiInputFieldDesktop, ADragSelectsAndTheCaretSelectionAndRingShowWhileFocused) {
    field->SetTextWithoutNotify("abcdef");
    EXPECT_FALSE(Shown("Caret"));
    Tap(kFieldEnd);
    EXPECT_TRUE(Shown("Caret"));
    EXPECT_TRUE(Shown("FocusTop"));
    EXPECT_FALSE(Shown("Selection"));
    // Unlike Tap, the press, move and release get a frame apiece, so the field sees the pointer
    // travel while the button is held.
    source.Press(kFieldEnd);
    Frame();
    source.Move(kFieldStart);
    Frame();
    source.Release();
    Frame();
    // The drag runs from right to left, yet start is the lower index: the range is ordered
    // whichever way it was made.
    EXPECT_EQ(field->selectionStart(), 0);
    EXPECT_EQ(field->selectionEnd(), 6);
    EXPECT_TRUE(Shown("Selection"));
    EXPECT_EQ(field->selectedText(), "abcdef");
    field->DeactivateInputField();
    Frame();
    EXPECT_FALSE(Shown("Caret"));
    EXPECT_FALSE(Shown("FocusTop"));
}

}  // namespace
}  // namespace Engine
