/*
 * Keeps a table of each object's UI components, flattens the canvas hierarchy into a draw list and
 * sends input to widgets from it. Components enter and leave the table through Register and
 * Unregister; Refresh rebuilds the sorted canvases, draw items, modal floor and escape list from
 * it in one walk. TopHit and BelowModal read what the last pass left, so their callers refresh
 * first. OnFrameStart does so, then handles hover, press, drag, release, selection and Escape in
 * that order.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EscapeAction.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {

EventSystem::EventSystem(Runtime& runtime) : runtime(runtime), input(runtime.GetService<Input>()) {}

void EventSystem::AddCanvas(Canvas& canvas) {
    if (std::find(registered.begin(), registered.end(), &canvas) == registered.end()) registered.push_back(&canvas);
}

void EventSystem::RemoveCanvas(Canvas& canvas) {
    std::erase(registered, &canvas);
    std::erase(sorted, &canvas);
    // Items of this pass may point into the canvas's objects.
    items.clear();
}

const UiParts* EventSystem::PartsOf(const SceneObject& object) const {
    auto it = parts.find(&object);
    return it == parts.end() ? nullptr : &it->second;
}

void EventSystem::Register(Canvas& canvas) { parts[&canvas.gameObject()].canvas = &canvas; }

void EventSystem::Register(RectTransform& rect) { parts[&rect.gameObject()].rect = &rect; }

void EventSystem::Register(LayoutGroup& group) {
    UiParts& entry = parts[&group.gameObject()];
    if (!entry.group) entry.group = &group;  // the first enabled one places the children
}

void EventSystem::Register(LayoutElement& element) {
    UiParts& entry = parts[&element.gameObject()];
    if (!entry.element) entry.element = &element;
}

void EventSystem::Register(Text& text) {
    UiParts& entry = parts[&text.gameObject()];
    if (!entry.text) entry.text = &text;
}

void EventSystem::Register(Graphic& graphic) {
    std::vector<Graphic*>& list = parts[&graphic.gameObject()].graphics;
    if (std::find(list.begin(), list.end(), &graphic) != list.end()) return;
    list.push_back(&graphic);
    if (list.size() > 1) {
        // Drawn in component order, whatever order they were enabled in.
        const auto& all = graphic.gameObject().allComponents();
        // The position is the index among all the object's components: with graphics at 1 and 3,
        // enabling 3 first and then 1 still lists 1 before 3.
        auto position = [&](const Graphic* g) {
            return std::find_if(all.begin(), all.end(), [&](const auto& owned) { return owned.get() == g; }) -
                   all.begin();
        };
        std::stable_sort(list.begin(), list.end(),
                         [&](const Graphic* a, const Graphic* b) { return position(a) < position(b); });
    }
}

void EventSystem::Register(EscapeAction& escape) {
    UiParts& entry = parts[&escape.gameObject()];
    if (!entry.escape) entry.escape = &escape;
}

// Each overload clears a slot only if this component holds it: a second group on the object, which
// Register left out, can go without evicting the first.
void EventSystem::Forget(UiParts& entry, EscapeAction& escape) {
    if (entry.escape == &escape) entry.escape = nullptr;
}

void EventSystem::Forget(UiParts& entry, Canvas& canvas) {
    if (entry.canvas == &canvas) entry.canvas = nullptr;
}
void EventSystem::Forget(UiParts& entry, RectTransform& rect) {
    if (entry.rect == &rect) entry.rect = nullptr;
}
void EventSystem::Forget(UiParts& entry, Graphic& graphic) { std::erase(entry.graphics, &graphic); }
void EventSystem::Forget(UiParts& entry, LayoutGroup& group) {
    if (entry.group == &group) entry.group = nullptr;
}
void EventSystem::Forget(UiParts& entry, LayoutElement& element) {
    if (entry.element == &element) entry.element = nullptr;
}
void EventSystem::Forget(UiParts& entry, Text& text) {
    if (entry.text == &text) entry.text = nullptr;
}

// Runs after Forget. The entry goes once its last part has left, since the key is a raw object
// pointer that would otherwise stay in the table after the object is destroyed.
void EventSystem::Prune(std::unordered_map<const SceneObject*, UiParts>::iterator it) {
    const UiParts& entry = it->second;
    if (!entry.canvas && !entry.rect && !entry.group && !entry.element && !entry.text && !entry.escape &&
        entry.graphics.empty())
        parts.erase(it);
    // Items of the last pass may point at what just left.
    items.clear();
}

// ---------------------------------------------------------------------------------------------
// Layout pass, draw order and hit tests

void EventSystem::Refresh() {
    items.clear();
    sorted.clear();
    for (Canvas* canvas : registered) {
        // Nested canvases are left out here because Visit reaches them through their root's
        // hierarchy.
        if (canvas->isRootCanvas()) sorted.push_back(canvas);
    }
    // Wake orders are unique, so this order is total and std::sort (which, unlike stable_sort,
    // allocates nothing per frame) gives the same result.
    std::sort(sorted.begin(), sorted.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->wakeOrder() < b->wakeOrder();
    });
    modalFloor = 0;
    modalCanvas = nullptr;
    escapes.clear();
    for (Canvas* canvas : sorted) {
        if (canvas->modal) {
            // Each modal canvas overwrites the one below, so the top-most wins. With five graphics
            // listed before it the floor becomes 5, and items 0 to 4 are out of TopHit's reach.
            modalFloor = items.size();
            modalCanvas = canvas;
            escapes.clear();  // what lies below a modal layer does not hear Escape
        }
        Visit(canvas->gameObject(), canvas->placement(), *canvas, true);
    }
}

// Appends an object's graphics before descending, so parents lie under their children. The root
// takes its canvas's placement as it is, and graphics of a nested canvas are recorded under the
// root canvas.
void EventSystem::Visit(SceneObject& object, const RectPlacement& parent, Canvas& canvas, bool root) {
    if (!object.ActiveInHierarchy()) return;
    RectPlacement here = parent;
    auto found = parts.find(&object);
    const UiParts* entry = found == parts.end() ? nullptr : &found->second;
    if (entry) {
        // A disabled canvas below another hides everything below it.
        if (!root && entry->canvas && !entry->canvas->enabled()) return;
        if (entry->rect && !root) here = entry->rect->Place(parent);
        for (Graphic* graphic : entry->graphics) items.push_back({graphic, &canvas, here, here.screenRect()});
        // Has to run before the children are visited, because their own Place calls depend on what
        // the group sets here.
        if (entry->group) entry->group->SetLayout(here);
        if (entry->escape && entry->escape->enabled()) escapes.push_back(entry->escape);
    }
    for (Transform* child : object.transform().children()) Visit(child->gameObject(), here, canvas, false);
}

const std::vector<EventSystem::DrawItem>& EventSystem::GraphicsInDrawOrder() {
    Refresh();
    return items;
}

std::vector<Graphic*> EventSystem::RaycastAll(glm::vec2 screenPoint) {
    Refresh();
    std::vector<Graphic*> hits;
    // Goes through the whole list without stopping at the modal floor, so graphics behind a modal
    // layer are reported too.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->graphic->raycastTarget && it->screenRect.Contains(screenPoint)) hits.push_back(it->graphic);
    }
    return hits;
}

Graphic* EventSystem::TopHit(glm::vec2 screenPoint) const {
    // Nothing below the top modal layer is hit.
    for (size_t n = items.size(); n > modalFloor; --n) {
        const DrawItem& item = items[n - 1];
        if (item.graphic->raycastTarget && item.screenRect.Contains(screenPoint)) return item.graphic;
    }
    return nullptr;
}

bool EventSystem::IsPointerOverUIObject() { return IsPointerOverUIObject(input.mousePosition()); }

bool EventSystem::IsPointerOverUIObject(glm::vec2 screenPoint) {
    Refresh();
    return modalCanvas || TopHit(screenPoint) != nullptr;
}

Canvas* EventSystem::topModal() {
    Refresh();
    return modalCanvas;
}

bool EventSystem::RunEscape() {
    Refresh();
    for (auto it = escapes.rbegin(); it != escapes.rend(); ++it) {
        EscapeAction* escape = *it;
        // An entry with no action is passed over and the next one down gets its turn. The loop
        // ends after the first action that runs, as that may have changed the list.
        if (!escape->isActiveAndEnabled() || !escape->action) continue;
        // A copy: the action may hide or destroy its own panel.
        auto action = escape->action;
        action();
        return true;
    }
    return false;
}

// Compares positions in the sorted list of the last pass. With {hud, dialog, hint} and dialog
// modal, a component on hud is at 0 < 1 and so below, while one on hint, at 2, is not. The canvas
// is looked up on the top-most ancestor.
bool EventSystem::BelowModal(const Component& component) const {
    if (!modalCanvas) return false;
    const Transform* top = &component.transform();
    while (top->parent()) top = top->parent();
    auto found = parts.find(&top->gameObject());
    const Canvas* canvas = found == parts.end() ? nullptr : found->second.canvas;
    if (!canvas) return true;  // not on a canvas at all: behind the UI
    auto at = std::find(sorted.begin(), sorted.end(), canvas);
    auto floor = std::find(sorted.begin(), sorted.end(), modalCanvas);
    return at < floor;
}

// ---------------------------------------------------------------------------------------------
// Dispatch

template <typename Handler>
Component* EventSystem::FindHandler(Graphic* hit) {
    if (!hit) return nullptr;
    // Climbs from the graphic, so a label inside a button finds the button. The nearest object
    // wins, and on one object the first enabled handler in component order.
    for (const Transform* t = &hit->transform(); t; t = t->parent()) {
        for (const auto& owned : t->gameObject().allComponents()) {
            if (owned->isActiveAndEnabled() && dynamic_cast<Handler*>(owned.get())) return owned.get();
        }
    }
    return nullptr;
}

// Gives null for a component that is gone, disabled or not a PointerHandler, so a non-null result
// is the go-ahead for one call.
PointerHandler* EventSystem::Usable(const WeakRef<Component>& ref) {
    Component* component = ref.get();
    return component && component->isActiveAndEnabled() ? dynamic_cast<PointerHandler*>(component) : nullptr;
}

void EventSystem::SetSelected(Component* component) {
    Component* old = selection.get();
    if (old == component) return;
    // Stored before OnDeselect runs, so that a nested SetSelected made from there is not
    // overwritten afterwards.
    selection = component;
    // The old one may select something else from OnDeselect; the last word wins.
    if (auto* handler = dynamic_cast<SelectHandler*>(old)) handler->OnDeselect();
    if (component && selection.get() == component) {
        if (auto* handler = dynamic_cast<SelectHandler*>(component)) handler->OnSelect();
    }
}

void EventSystem::OnFrameStart() {
    Refresh();
    // Decided before anything is dispatched: the press or key that closes a layer does not reach
    // what was behind it either.
    input.SetCaptured(modalCanvas != nullptr);
    const glm::vec2 pointer = input.mousePosition();
    PointerEventData data;
    data.position = pointer;
    // The first frame has no earlier position, so its delta is zero instead of a jump from the
    // origin.
    data.delta = seenPointer ? pointer - lastPointer : glm::vec2(0.0f);
    data.pressPosition = pressPosition;
    lastPointer = pointer;
    seenPointer = true;

    Graphic* hit = TopHit(pointer);
    Component* over = FindHandler<PointerHandler>(hit);
    // One that was hidden has reset itself; when it shows again under the pointer it is entered anew.
    if (hover && !Usable(hover)) hover.reset();

    if (over != hover.get()) {
        if (PointerHandler* old = Usable(hover)) old->OnPointerExit(data);
        hover = over;
        if (PointerHandler* now = Usable(hover)) now->OnPointerEnter(data);
    }

    const bool down = input.GetMouseButtonDown(0);
    const bool up = input.GetMouseButtonUp(0);
    if (down) {
        pressPosition = pointer;
        data.pressPosition = pointer;
        // Selection and press are searched separately from the same graphic, so they may land on
        // different components. A press on nothing selectable clears the selection.
        SetSelected(FindHandler<SelectHandler>(hit));
        press = over;
        pressActive = true;
        dragging = false;
        if (PointerHandler* target = Usable(press)) target->OnPointerDown(data);
    }
    // There is no distance threshold: the first movement after the press frame begins the drag. It
    // goes to the pressed handler even when the pointer has left its rectangle.
    if (pressActive && !down && data.delta != glm::vec2(0.0f)) {
        if (PointerHandler* target = Usable(press)) {
            if (!dragging) target->OnBeginDrag(data);
            dragging = true;
            target->OnDrag(data);
        }
    }
    if (up && pressActive) {
        // A cancelled press (the window lost focus) ends without a click.
        bool canceled = input.touchCount() > 0 && input.GetTouch(0).phase == TouchPhase::Canceled;
        // Looked up before each call: a handler may hide itself from the one before.
        if (PointerHandler* target = Usable(press)) target->OnPointerUp(data);
        // A click needs the release to be over the handler that was pressed, but a drag in between
        // does not rule it out: the handler then gets up, click and end drag.
        if (PointerHandler* target = Usable(press); target && !canceled && over == press.get()) {
            target->OnPointerClick(data);
        }
        if (PointerHandler* target = Usable(press); target && dragging) target->OnEndDrag(data);
        press.reset();
        pressActive = false;
        dragging = false;
    }

    // A selection below a modal layer is kept but gets no keyboard update; a disabled or hidden
    // one is dropped.
    Component* current = selection.get();
    if (current && !current->isActiveAndEnabled()) {
        SetSelected(nullptr);
    } else if (auto* handler = dynamic_cast<SelectHandler*>(current); handler && !BelowModal(*current)) {
        // Marked before the handler updates, so that the check at the end skips RunEscape and one
        // key press does not also close the panel.
        if (handler->TakesEscape() && input.GetKeyDown(KeyCode::Escape)) input.Consume(KeyCode::Escape);
        handler->OnUpdateSelected(input);
    }

    // A field that took Escape (to end its editing) used it up.
    if (input.GetKeyDown(KeyCode::Escape) && !input.consumed(KeyCode::Escape) && RunEscape())
        input.Consume(KeyCode::Escape);
}

}  // namespace Engine
