#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Utf8.h"

namespace Engine {

namespace {

bool Typeable(char32_t c) { return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c <= 0x9F); }

}  // namespace

void InputField::Awake() {
    Selectable::Awake();
    Commit(false);
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    if (!focused) return;
    auto* events = runtime().FindService<EventSystem>();
    if (events && events->selected() == this) {
        events->SetSelected(nullptr);
    } else {
        EndEdit();
    }
}

void InputField::SetCaretPosition(int position) {
    caret = std::clamp(position, 0, static_cast<int>(codePoints.size()));
}

void InputField::Replace(std::string_view value, bool notify) {
    codePoints.clear();
    Insert(value);
    caret = std::min(caret, static_cast<int>(codePoints.size()));
    Commit(notify);
}

void InputField::Insert(std::string_view typed) {
    std::u32string incoming = DecodeUtf8(typed);
    std::erase_if(incoming, [](char32_t c) { return !Typeable(c); });
    if (characterLimit > 0) {
        size_t room = size_t(std::max(0, characterLimit - static_cast<int>(codePoints.size())));
        if (incoming.size() > room) incoming.resize(room);
    }
    caret = std::clamp(caret, 0, static_cast<int>(codePoints.size()));
    codePoints.insert(size_t(caret), incoming);
    caret += static_cast<int>(incoming.size());
}

void InputField::Commit(bool notify) {
    std::string updated = EncodeUtf8(codePoints);
    bool changed = updated != utf8;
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
    if (!IsInteractable() || focused) return;
    focused = true;
    caret = static_cast<int>(codePoints.size());
}

void InputField::OnDeselect() { EndEdit(); }

void InputField::EndEdit() {
    if (!focused) return;
    focused = false;
    onEndEdit.Invoke(utf8);
}

void InputField::OnPointerDown(const PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (!focused || data.button != 0) return;
    Text* shown = textComponent.get();
    RectTransform* area = shown ? shown->rectTransform() : nullptr;
    if (area) SetCaretPosition(shown->Layout().IndexAt(area->ScreenToLocal(data.position)));
}

void InputField::OnUpdateSelected(const Input& input) {
    if (!focused) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    const std::u32string before = codePoints;
    if (!input.inputString().empty()) Insert(input.inputString());
    auto length = [&] { return static_cast<int>(codePoints.size()); };
    if (input.GetKeyDown(KeyCode::Backspace) && caret > 0) codePoints.erase(size_t(--caret), 1);
    if (input.GetKeyDown(KeyCode::Delete) && caret < length()) codePoints.erase(size_t(caret), 1);
    if (input.GetKeyDown(KeyCode::LeftArrow)) caret = std::max(0, caret - 1);
    if (input.GetKeyDown(KeyCode::RightArrow)) caret = std::min(length(), caret + 1);
    if (input.GetKeyDown(KeyCode::Home)) caret = 0;
    if (input.GetKeyDown(KeyCode::End)) caret = length();
    if (codePoints != before) Commit(true);
    if (input.GetKeyDown(KeyCode::Return) || input.GetKeyDown(KeyCode::Escape)) DeactivateInputField();
}

}  // namespace Engine
