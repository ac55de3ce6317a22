#pragma once
// What the EventSystem tells components about the pointer and the keyboard. Any component can
// implement these; the event goes to the nearest enabled one on the top-most graphic under the
// pointer or on its ancestors (so a button's label passes its clicks to the button).

#include <glm/vec2.hpp>

namespace Engine {

class Input;

struct PointerEventData {
    glm::vec2 position{0.0f};       // screen pixels, bottom-left origin
    glm::vec2 delta{0.0f};          // pointer movement since the previous frame
    glm::vec2 pressPosition{0.0f};  // where the current or last press began
    int button = 0;                 // 0 primary
};

// Enter/Exit follow the pointer. Down goes to the handler under a press; Up, and the drag calls
// while the button is held, go to that same handler wherever the pointer is; Click follows Up
// when the release happens over the handler that got Down.
class PointerHandler {
public:
    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    // Begin comes with the first movement of a press, End with its release.
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}

protected:
    ~PointerHandler() = default;
};

// The one selected component (a focused input field) gets the keyboard. A press selects the
// nearest SelectHandler at the press, or nothing when there is none.
class SelectHandler {
public:
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    // Every frame while selected, after the pointer events.
    virtual void OnUpdateSelected(const Input&) {}
    // Whether Escape is the widget's own now (a text field ends its editing with it); then it
    // does not close the panel the widget is on.
    virtual bool TakesEscape() const { return false; }

protected:
    ~SelectHandler() = default;
};

}  // namespace Engine
