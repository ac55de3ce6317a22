#pragma once
// A one-line text box. A press on it focuses it (the caret goes to the pressed spot); while
// focused it takes the text typed each frame and Backspace, Delete, Left, Right, Home and End.
// Return or Escape ends the edit, as does a press anywhere else, disabling or hiding it (the
// runtime shutting down too), or DeactivateInputField(); each end of an edit calls onEndEdit
// once with the text (Escape keeps the text too).
//
// Text typed in a frame goes in before that frame's editing keys act. Control characters are
// dropped; characterLimit counts code points. The text is shown through textComponent, and the
// placeholder graphic is enabled while the text is empty.

#include <string>

#include "engine/core/WeakRef.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace Engine {

class InputField : public Selectable, public SelectHandler {
public:
    WeakRef<Text> textComponent;
    WeakRef<Graphic> placeholder;
    int characterLimit = 0;  // 0: no limit

    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return utf8; }
    // Cut to characterLimit; calls onValueChanged when that changes the text.
    void SetText(std::string_view value) { Replace(value, true); }
    void SetTextWithoutNotify(std::string_view value) { Replace(value, false); }

    // In code points, 0..length.
    int caretPosition() const { return caret; }
    void SetCaretPosition(int position);

    bool isFocused() const { return focused; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnSelect() override;
    void OnDeselect() override;
    void OnUpdateSelected(const Input& input) override;
    void OnPointerDown(const PointerEventData& data) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void Replace(std::string_view value, bool notify);
    void Insert(std::string_view typed);
    void Commit(bool notify);
    void EndEdit();

    std::u32string codePoints;
    std::string utf8;
    int caret = 0;
    bool focused = false;
};

}  // namespace Engine
