#pragma once
// A one-line text box that behaves like a desktop field. A press puts the caret at the pressed
// character and a drag selects; with selectAllOnFocus, focusing the field selects all of it (so
// typing replaces it) and only later presses place the caret. While focused it takes the text
// typed each frame (replacing the selection; in a field full to its character limit it types over
// the characters after the caret),
// Backspace, Delete, Left, Right, Home and End (with Shift they extend the selection), Ctrl+A,
// and Ctrl+C, Ctrl+X and Ctrl+V through the Clipboard service. A caret, the selection and a focus
// ring show while focused.
//
// Return or Escape ends the edit, as does a press anywhere else, disabling or hiding it (the
// runtime shutting down too), or DeactivateInputField(); each end of an edit calls onEndEdit
// once with the text (Escape keeps the text too).
//
// Text typed in a frame goes in before that frame's editing keys act. Control characters are
// dropped; characterLimit counts code points. The text is shown through textComponent, and the
// placeholder graphic is enabled while the text is empty.

#include <algorithm>
#include <string>

#include "engine/core/WeakRef.h"
#include "engine/gfx/Color.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace Engine {

class Image;
class SceneObject;

class InputField : public Selectable, public SelectHandler {
public:
    WeakRef<Text> textComponent;
    WeakRef<Graphic> placeholder;
    int characterLimit = 0;  // 0: no limit
    bool selectAllOnFocus = false;
    Color focusColor{0.23f, 0.60f, 0.85f, 1.0f};
    Color selectionColor{0.23f, 0.60f, 0.85f, 0.45f};

    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return utf8; }
    // Cut to characterLimit; calls onValueChanged when that changes the text.
    void SetText(std::string_view value) { Replace(value, true); }
    void SetTextWithoutNotify(std::string_view value) { Replace(value, false); }

    // In code points, 0..length. Setting the caret clears the selection.
    int caretPosition() const { return caret; }
    void SetCaretPosition(int position);
    // The selection is [selectionStart, selectionEnd); empty when they are equal.
    int selectionStart() const { return std::min(anchor, caret); }
    int selectionEnd() const { return std::max(anchor, caret); }
    std::string selectedText() const;
    void SelectAll();

    bool isFocused() const { return focused; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnSelect() override;
    void OnDeselect() override;
    void OnUpdateSelected(const Input& input) override;
    bool TakesEscape() const override { return focused; }
    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void Replace(std::string_view value, bool notify);
    void Insert(std::string_view typed);
    bool DeleteSelection();
    void MoveCaret(int to, bool extend);
    void Commit(bool notify);
    void EndEdit();
    int IndexAt(glm::vec2 screenPoint) const;
    void ShowDecorations();
    Image& Decoration(WeakRef<Image>& slot, Transform& parent, const char* name);

    std::u32string codePoints;
    std::string utf8;
    int caret = 0;
    int anchor = 0;  // the other end of the selection
    int pressIndex = 0;
    bool focused = false;
    bool pressFocused = false;  // the current press is the one that focused the field

    WeakRef<Image> caretMark;
    WeakRef<Image> selectionMark;
    WeakRef<Image> ringEdges[4];
};

}  // namespace Engine
