/*
 * Edits a line of text held as code points, with caret and anchor as indices into it. Editing
 * methods change only that state; Commit then publishes it as UTF-8 to the text component, the
 * placeholder and listeners. Focus follows the EventSystem's selection: OnSelect starts an edit,
 * OnUpdateSelected applies a frame's input, and OnDeselect leads to EndEdit. ShowDecorations
 * redraws the marks from the current state, so it has to run after Commit whenever the text has
 * changed.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Clipboard.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiKit.h"
#include "engine/ui/Utf8.h"

namespace Engine {

namespace {

// Line breaks and tabs fall below 0x20, so pasted text stays on one line.
bool Typeable(char32_t c) { return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c <= 0x9F); }

constexpr float kCaretWidth = 2.0f;
constexpr float kRingWidth = 2.0f;

}  // namespace

void InputField::Awake() {
    Selectable::Awake();
    // Brings the shown text and the placeholder in line with the stored text, without calling
    // onValueChanged.
    Commit(false);
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    if (!focused) return;
    auto* events = runtime().FindService<EventSystem>();
    // While the field is still selected, clearing the selection ends the edit through OnDeselect;
    // otherwise it is ended directly.
    if (events && events->selected() == this) {
        events->SetSelected(nullptr);
    } else {
        EndEdit();
    }
}

void InputField::SetCaretPosition(int position) {
    caret = anchor = std::clamp(position, 0, static_cast<int>(codePoints.size()));
    ShowDecorations();
}

void InputField::SelectAll() {
    anchor = 0;
    // With the caret at the end, Shift+Left then shrinks the selection from its right side.
    caret = static_cast<int>(codePoints.size());
    ShowDecorations();
}

std::string InputField::selectedText() const {
    // The indices count code points, so the cut can't split a UTF-8 sequence.
    return EncodeUtf8(codePoints.substr(size_t(selectionStart()), size_t(selectionEnd() - selectionStart())));
}

void InputField::Replace(std::string_view value, bool notify) {
    codePoints.clear();
    // Must be reset before Insert: an old selection would make DeleteSelection erase past the end
    // of the emptied text, which throws.
    caret = anchor = 0;
    Insert(value);
    caret = anchor = std::min(caret, static_cast<int>(codePoints.size()));
    Commit(notify);
}

// Tells whether anything was removed, so that Backspace and Delete take a neighbouring character
// only when there was no selection.
bool InputField::DeleteSelection() {
    if (selectionStart() == selectionEnd()) return false;
    const int start = selectionStart();
    codePoints.erase(size_t(start), size_t(selectionEnd() - start));
    caret = anchor = start;
    return true;
}

// Changes the stored text only; the caller must Commit.
void InputField::Insert(std::string_view typed) {
    std::u32string incoming = DecodeUtf8(typed);
    std::erase_if(incoming, [](char32_t c) { return !Typeable(c); });
    // Returns before the selection is deleted, so input made up of control characters leaves it
    // alone.
    if (incoming.empty()) return;
    // Done before the room is counted, so the selected characters make way for the new ones.
    DeleteSelection();
    caret = std::clamp(caret, 0, static_cast<int>(codePoints.size()));
    if (characterLimit > 0) {
        // In a full field the typing goes over what follows the caret, as far as there is text.
        int room = std::max(0, characterLimit - static_cast<int>(codePoints.size()));
        if (room == 0) {
            // With a limit of 5, typing "XY" at caret 1 of "abcde" removes "bc" and gives "aXYde".
            // At the end of a full field nothing follows the caret, the room stays 0 and the
            // typing is dropped.
            int over = std::min(static_cast<int>(incoming.size()), static_cast<int>(codePoints.size()) - caret);
            if (over > 0) codePoints.erase(size_t(caret), size_t(over));
            room = std::max(0, characterLimit - static_cast<int>(codePoints.size()));
        }
        if (static_cast<int>(incoming.size()) > room) incoming.resize(size_t(room));
    }
    codePoints.insert(size_t(caret), incoming);
    caret += static_cast<int>(incoming.size());
    anchor = caret;
}

// Extending leaves the anchor in place, so the selection grows or shrinks with the caret.
void InputField::MoveCaret(int to, bool extend) {
    caret = std::clamp(to, 0, static_cast<int>(codePoints.size()));
    if (!extend) anchor = caret;
}

void InputField::Commit(bool notify) {
    std::string updated = EncodeUtf8(codePoints);
    bool changed = updated != utf8;
    // Stored before the event, so a listener that calls text() gets the new value.
    utf8 = std::move(updated);
    if (Text* shown = textComponent.get()) shown->text = utf8;
    if (Graphic* hint = placeholder.get()) hint->SetEnabled(utf8.empty());
    if (notify && changed) onValueChanged.Invoke(utf8);
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    EventSystem& events = runtime().GetService<EventSystem>();
    // A press while it was disabled may have left it selected but not focused.
    if (events.selected() == this) {
        OnSelect();
    } else {
        events.SetSelected(this);
    }
}

void InputField::DeactivateInputField() {
    auto* events = runtime().FindService<EventSystem>();
    if (events && events->selected() == this) {
        events->SetSelected(nullptr);  // deselecting ends the edit
    } else {
        EndEdit();
    }
}

void InputField::OnSelect() {
    // The focused check keeps a repeated call from resetting the caret in the middle of an edit.
    if (!IsInteractable() || focused) return;
    focused = true;
    pressFocused = selectAllOnFocus;  // a press that selects comes right after; it keeps the selection
    if (selectAllOnFocus) {
        SelectAll();
    } else {
        SetCaretPosition(static_cast<int>(codePoints.size()));
    }
}

void InputField::OnDeselect() { EndEdit(); }

void InputField::EndEdit() {
    if (!focused) return;
    // Cleared before onEndEdit, so a listener that deactivates or disables the field doesn't end
    // the edit twice. ShowDecorations also needs it cleared to hide the marks.
    focused = false;
    caret = anchor = static_cast<int>(codePoints.size());
    ShowDecorations();
    onEndEdit.Invoke(utf8);
}

int InputField::IndexAt(glm::vec2 screenPoint) const {
    Text* shown = textComponent.get();
    RectTransform* area = shown ? shown->rectTransform() : nullptr;
    // Without a text component there is nothing to measure, so the caret stays where it is.
    return area ? shown->Layout().IndexAt(area->ScreenToLocal(screenPoint)) : caret;
}

void InputField::OnPointerDown(const PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (!focused || data.button != 0) return;
    // Stored even when the press keeps the selection, because a drag may start from it.
    pressIndex = IndexAt(data.position);
    // The press that focused the field leaves all of it selected.
    if (pressFocused) {
        pressFocused = false;
        return;
    }
    SetCaretPosition(pressIndex);
}

void InputField::OnDrag(const PointerEventData& data) {
    if (!focused) return;
    // Set on every drag event, so dragging on from the focusing press replaces the full selection
    // with the dragged range. The clamp covers text that got shorter since the press.
    anchor = std::clamp(pressIndex, 0, static_cast<int>(codePoints.size()));
    caret = std::clamp(IndexAt(data.position), 0, static_cast<int>(codePoints.size()));
    ShowDecorations();
}

void InputField::OnUpdateSelected(const Input& input) {
    // Past the frame that gave focus, a press has to place the caret, also when code gave the
    // focus and no press came.
    pressFocused = false;
    if (!focused) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    // Compared once after all edits, so a frame calls onValueChanged at most once, and not at all
    // if a typed character is erased again.
    const std::u32string before = codePoints;
    // A modifier counts when held or pressed this frame (a quick chord may go down and up in one).
    auto modifier = [&](KeyCode left, KeyCode right) {
        return input.GetKey(left) || input.GetKey(right) || input.GetKeyDown(left) || input.GetKeyDown(right);
    };
    const bool ctrl = modifier(KeyCode::LeftControl, KeyCode::RightControl);
    const bool shift = modifier(KeyCode::LeftShift, KeyCode::RightShift);
    auto length = [&] { return static_cast<int>(codePoints.size()); };
    // With Ctrl held the keys are commands, not text.
    if (!ctrl && !input.inputString().empty()) Insert(input.inputString());
    if (ctrl) {
        if (input.GetKeyDown(KeyCode::A)) SelectAll();
        // Copying comes before the cut deletes the selection. An empty selection leaves the
        // clipboard as it was.
        if ((input.GetKeyDown(KeyCode::C) || input.GetKeyDown(KeyCode::X)) && selectionStart() != selectionEnd())
            runtime().GetService<Clipboard>().SetText(selectedText());
        if (input.GetKeyDown(KeyCode::X)) DeleteSelection();
        if (input.GetKeyDown(KeyCode::V)) Insert(runtime().GetService<Clipboard>().GetText());
    }
    if (input.GetKeyDown(KeyCode::Backspace) && !DeleteSelection() && caret > 0) {
        codePoints.erase(size_t(--caret), 1);
        anchor = caret;
    }
    if (input.GetKeyDown(KeyCode::Delete) && !DeleteSelection() && caret < length()) codePoints.erase(size_t(caret), 1);
    const bool selected = selectionStart() != selectionEnd();
    // Without Shift, an arrow collapses the selection to its edge instead of stepping: with [1, 3)
    // selected, Left goes to 1 and Right to 3.
    if (input.GetKeyDown(KeyCode::LeftArrow)) MoveCaret(selected && !shift ? selectionStart() : caret - 1, shift);
    if (input.GetKeyDown(KeyCode::RightArrow)) MoveCaret(selected && !shift ? selectionEnd() : caret + 1, shift);
    if (input.GetKeyDown(KeyCode::Home)) MoveCaret(0, shift);
    if (input.GetKeyDown(KeyCode::End)) MoveCaret(length(), shift);
    // Comes before the marks are measured on the shown text, and before Return can end the edit,
    // so onEndEdit gets this frame's typing.
    if (codePoints != before) Commit(true);
    ShowDecorations();
    if (input.GetKeyDown(KeyCode::Return) || input.GetKeyDown(KeyCode::Escape)) DeactivateInputField();
}

// ---------------------------------------------------------------------------------------------
// The caret, the selection and the focus ring: plain images made the first time they are needed.

Image& InputField::Decoration(WeakRef<Image>& slot, Transform& parent, const char* name) {
    if (Image* made = slot.get()) return *made;
    SceneObject& object = UiKit::Child(runtime(), parent, name);
    Image& image = UiKit::AddImage(object, Color::White(), false);
    slot = &image;
    return image;
}

void InputField::ShowDecorations() {
    Text* shown = textComponent.get();
    const bool show = focused && shown && gameObject().ActiveInHierarchy();
    if (!show) {
        // Goes through the slots directly, so hiding never creates an image.
        for (WeakRef<Image>* slot : {&caretMark, &selectionMark, &ringEdges[0], &ringEdges[1], &ringEdges[2], &ringEdges[3]}) {
            if (Image* image = slot->get(); image && image->gameObject().activeSelf()) image->gameObject().SetActive(false);
        }
        return;
    }
    const Rect area = shown->rect();
    const TextLayout& layout = shown->Layout();
    // Relies on the layout having at least one line, for empty text too.
    const TextLine& line = layout.lines.front();
    // Measured from the lower left corner of the text's rectangle, where the marks are pinned. A
    // baseline at 10 with ascender 12 and descender -4 gives bottom 6 (area.y being 0) and height
    // 16.
    const float bottom = line.baseline + layout.descender - area.y;
    const float height = layout.ascender - layout.descender;
    auto at = [&](int index) { return layout.CaretPosition(index).x - area.x; };

    Image& caretImage = Decoration(caretMark, shown->transform(), "Caret");
    caretImage.color = shown->color;
    // The 0.5 centres the caret on the boundary between characters; the selection uses 0 to begin
    // exactly at its left end.
    UiKit::Pin(caretImage.gameObject(), {0.0f, 0.0f}, {0.5f, 0.0f}, {at(caret), bottom}, {kCaretWidth, height});
    caretImage.gameObject().SetActive(true);

    Image& selection = Decoration(selectionMark, shown->transform(), "Selection");
    selection.color = selectionColor;
    const float left = at(selectionStart());
    UiKit::Pin(selection.gameObject(), {0.0f, 0.0f}, {0.0f, 0.0f}, {left, bottom}, {at(selectionEnd()) - left, height});
    selection.gameObject().SetActive(selectionStart() != selectionEnd());

    // Four edges just inside the field's own rectangle.
    const char* names[] = {"FocusTop", "FocusBottom", "FocusLeft", "FocusRight"};
    for (int n = 0; n < 4; ++n) {
        Image& edge = Decoration(ringEdges[n], transform(), names[n]);
        edge.color = focusColor;
        // Each edge is anchored to two corners of the field with no extra length, so it follows
        // the field's size, and its pivot lies on the border so its thickness goes inward.
        if (n == 0) UiKit::Place(edge.gameObject(), {0, 1}, {1, 1}, {0.5f, 1.0f}, {0, 0}, {0, kRingWidth});
        if (n == 1) UiKit::Place(edge.gameObject(), {0, 0}, {1, 0}, {0.5f, 0.0f}, {0, 0}, {0, kRingWidth});
        if (n == 2) UiKit::Place(edge.gameObject(), {0, 0}, {0, 1}, {0.0f, 0.5f}, {0, 0}, {kRingWidth, 0});
        if (n == 3) UiKit::Place(edge.gameObject(), {1, 0}, {1, 1}, {1.0f, 0.5f}, {0, 0}, {kRingWidth, 0});
        edge.gameObject().SetActive(true);
    }
}

}  // namespace Engine
