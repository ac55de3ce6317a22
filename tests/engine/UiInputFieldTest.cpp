/*
 * Drives a text field with scripted pointer and keyboard input over whole frames, then checks its
 * text, caret, focus, callbacks and placeholder. The fixture builds a canvas holding the field and
 * a separate button, and its helpers feed the input source and step the runtime. Listeners append
 * what the field reports to two shared vectors, which the table tests clear before each case.
 * Typing needs focus first, usually from a tap at the field's right end that also puts the caret
 * after the text. The table tests reuse one field, so a case has to reset the text and leave the
 * field unfocused.
 */
#include <gtest/gtest.h>

#include <variant>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Utf8.h"

namespace Engine {
namespace {

constexpr Rect kFieldArea{100, 100, 300, 40};
constexpr glm::vec2 kFieldEnd{390, 120};  // right of any short text: the caret goes to the end
// Inside the "other" box, which spans x 500 to 600 and y 100 to 140.
constexpr glm::vec2 kOtherButton{550, 120};
// Clear of both boxes but still on the screen, so a press here hits no widget.
constexpr glm::vec2 kEmptySpace{800, 600};

struct UiInputField : ::testing::Test {
    // Before the runtime: its shutdown disables a focused field, which ends the edit.
    std::vector<std::string> changes, ends;
    Runtime runtime;
    Input& input = runtime.GetService<Input>();
    EventSystem& events = runtime.GetService<EventSystem>();
    ScriptedInput source{input};
    SceneObject& root = runtime.CreateObject("canvas");
    Canvas& canvas = root.AddComponent<Canvas>();
    InputField* field = nullptr;
    Text* shown = nullptr;
    Text* hint = nullptr;

    UiInputField() {
        SceneObject& object = AddBox("name field", kFieldArea);
        // The image is what a press can hit, as both labels inside the field opt out of raycasts.
        object.AddComponent<Image>();
        shown = &AddText(object, "");
        hint = &AddText(object, "Cape name");
        field = &object.AddComponent<InputField>();
        field->textComponent = shown;
        field->placeholder = hint;
        field->onValueChanged.AddListener([this](const std::string& text) { changes.push_back(text); });
        field->onEndEdit.AddListener([this](const std::string& text) { ends.push_back(text); });
        AddBox("other", {500, 100, 100, 40}).AddComponent<Image>();
        runtime.Find("other")->AddComponent<Button>();
    }

    // Anchors and pivot at the bottom-left corner make the given rectangle the box's screen
    // rectangle while the canvas scale is 1, so the press points can be written as plain screen
    // positions.
    SceneObject& AddBox(const std::string& name, Rect at) {
        SceneObject& object = runtime.CreateObject(name, &root.transform());
        auto& rect = object.AddComponent<RectTransform>();
        rect.SetAnchors({0, 0}, {0, 0});
        rect.pivot = {0, 0};
        rect.anchoredPosition = at.position();
        rect.sizeDelta = at.size();
        return object;
    }

    // The label fills its parent with an inset of 4 and ignores raycasts, so a press on the text
    // goes to the box behind it.
    Text& AddText(SceneObject& parent, std::string content) {
        SceneObject& object = runtime.CreateObject("text", &parent.transform());
        object.AddComponent<RectTransform>().FillParent(4);
        auto& text = object.AddComponent<Text>(std::move(content));
        text.raycastTarget = false;
        return text;
    }

    void Frame() { runtime.Step(1.0f / 60); }
    void Tap(glm::vec2 at) {
        source.Press(at);
        source.Release();
        Frame();
    }
    // The release is sent after the step and gets no frame of its own; the same key pressed again
    // straight after must still act a second time, as the cases with two left arrows need.
    void Key(KeyCode key) {
        source.KeyDown(key);
        Frame();
        source.KeyUp(key);
    }
    void Type(std::string text) {
        source.Type(std::move(text));
        Frame();
    }
};

// The caret counts code points, not bytes. In the "caret in code points" case five characters take
// six bytes; two steps left bring the caret from 5 to 3, and Backspace removes the first "l" and
// leaves it at 2. With a limit of 4 and "abc" present there is room for one more character, so
// just the "x" of "xyz" goes in.
TEST_F(UiInputField, EditsTextAtTheCaret) {
    using Op = std::variant<std::string, KeyCode>;
    struct Case {
        const char* name;
        std::string initial;
        // Zero means no limit.
        int limit;
        std::vector<Op> ops;
        std::string text;
        int caret;
    } cases[] = {
        {"typing", "", 0, {"abc"}, "abc", 3},
        {"backspace", "", 0, {"abc", KeyCode::Backspace}, "ab", 2},
        {"backspace inside", "abc", 0, {KeyCode::LeftArrow, KeyCode::LeftArrow, KeyCode::Backspace}, "bc", 0},
        {"home then type", "abc", 0, {KeyCode::Home, "X"}, "Xabc", 1},
        {"delete, end", "abc", 0, {KeyCode::Home, KeyCode::Delete, KeyCode::End, "!"}, "bc!", 3},
        {"right stops at the end",
         "abc",
         0,
         {KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::RightArrow, "d"},
         "abcd",
         4},
        {"nothing to erase", "", 0, {KeyCode::Backspace, KeyCode::Delete, KeyCode::LeftArrow}, "", 0},
        {"limit", "", 5, {"abcdefgh"}, "abcde", 5},
        {"limit inside", "abc", 4, {KeyCode::Home, "xyz"}, "xabc", 1},
        {"caret in code points",
         "",
         0,
         {"h\xC3\xA9llo", KeyCode::LeftArrow, KeyCode::LeftArrow, KeyCode::Backspace},
         "h\xC3\xA9lo",
         2},
        {"control characters dropped", "", 0, {"a\tb\nc\x7f"}, "abc", 3},
        {"invalid bytes replaced", "", 0, {"a\xFF"}, "a\xEF\xBF\xBD", 2},
    };
    for (const Case& c : cases) {
        field->characterLimit = c.limit;
        field->SetTextWithoutNotify(c.initial);
        // Cleared after the initial text is set, so that whatever is in the list at the end came
        // from this case's edits.
        changes.clear();
        Tap(kFieldEnd);
        ASSERT_TRUE(field->isFocused()) << c.name;
        EXPECT_EQ(field->caretPosition(), static_cast<int>(CountCodePoints(c.initial))) << c.name;
        for (const Op& op : c.ops) {
            if (auto* text = std::get_if<std::string>(&op)) {
                Type(*text);
            } else {
                Key(std::get<KeyCode>(op));
            }
        }
        EXPECT_EQ(field->text(), c.text) << c.name;
        EXPECT_EQ(field->caretPosition(), c.caret) << c.name;
        EXPECT_EQ(shown->text, c.text) << c.name;
        // The last reported value must match the final text. When nothing was edited, as in
        // "nothing to erase", no report is expected and the text must equal the initial one.
        EXPECT_EQ(changes.empty() ? c.initial : changes.back(), c.text) << c.name;
        field->DeactivateInputField();
    }
}

// Comparing the whole list with a single "cape" catches a missing end report as well as a doubled
// one. It also shows that Escape keeps the typed text rather than restoring the old.
TEST_F(UiInputField, EveryWayOfLeavingEndsTheEditOnce) {
    struct Case {
        const char* name;
        std::function<void()> leave;
    } cases[] = {
        {"Return", [&] { Key(KeyCode::Return); }},
        {"Escape", [&] { Key(KeyCode::Escape); }},
        {"press on another widget", [&] { Tap(kOtherButton); }},
        {"press on empty space", [&] { Tap(kEmptySpace); }},
        {"field hidden", [&] { field->gameObject().SetActive(false); }},
    };
    for (const Case& c : cases) {
        // Undoes the case that hides the field, so the cases don't depend on their order.
        field->gameObject().SetActive(true);
        field->SetTextWithoutNotify("");
        ends.clear();
        Tap(kFieldEnd);
        ASSERT_TRUE(field->isFocused()) << c.name;
        EXPECT_EQ(events.selected(), field) << c.name;
        Type("cape");
        c.leave();
        // Hiding the field steps no frame by itself, so this gives that case one; for the others
        // it is a further chance for an unwanted second report to turn up.
        Frame();
        EXPECT_FALSE(field->isFocused()) << c.name;
        EXPECT_EQ(ends, std::vector<std::string>{"cape"}) << c.name;
        EXPECT_NE(events.selected(), field) << c.name;
        // With focus gone, typed text must no longer reach the field.
        Type("more");
        EXPECT_EQ(field->text(), "cape") << c.name;
    }
}

TEST_F(UiInputField, PlaceholderShowsOnlyWhileEmpty) {
    EXPECT_TRUE(hint->enabled());
    Tap(kFieldEnd);
    Type("x");
    EXPECT_FALSE(hint->enabled());
    Key(KeyCode::Backspace);
    EXPECT_TRUE(hint->enabled());
    // Setting text from code also updates the placeholder and, unlike SetTextWithoutNotify,
    // reports the change.
    field->SetText("set by code");
    EXPECT_FALSE(hint->enabled());
    EXPECT_EQ(changes.back(), "set by code");
}

TEST_F(UiInputField, APressPutsTheCaretWhereItLands) {
    field->SetTextWithoutNotify("hello world");
    Tap(kFieldEnd);
    EXPECT_EQ(field->caretPosition(), 11);
    RectTransform& area = *shown->rectTransform();
    const TextLayout& layout = shown->Layout();
    // The start, both sides of the space, and the end of "hello world".
    for (int index : {0, 5, 6, 11}) {
        // The layout gives the caret position in the label's local space, while presses are in
        // screen space, so it has to be converted.
        glm::vec2 caret = area.LocalToScreen().Apply(layout.CaretPosition(index));
        // The press lands slightly off the exact boundary, one pixel to the right and four up, and
        // must still resolve to the same index.
        Tap(caret + glm::vec2(1, 4));
        EXPECT_EQ(field->caretPosition(), index);
    }
    // The loop ends at index 11, so the character is appended.
    Type("!");
    EXPECT_EQ(field->text(), "hello world!");
}

TEST_F(UiInputField, ADisabledFieldDoesNotFocus) {
    field->SetInteractable(false);
    Tap(kFieldEnd);
    Type("abc");
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text(), "");
    field->SetInteractable(true);
    // Focus can also be given from code, without a press; the typing that follows depends on it,
    // because the earlier tap on the disabled field gave none.
    field->ActivateInputField();
    Type("abc");
    EXPECT_EQ(field->text(), "abc");
}

}  // namespace
}  // namespace Engine
