#pragma once
// The UI's per-runtime hub: the canvases, the layout pass, hit tests, draw order, and the
// dispatch of pointer and keyboard input to widgets.
//
// Each frame, at the input step (after Input, which it creates first), it runs the layout pass,
// then sends the primary pointer's events to PointerHandlers and the keyboard to the selected
// SelectHandler (see PointerHandler.h). Only the top-most graphic under the pointer counts: if
// neither it nor an ancestor has an enabled handler, the event goes nowhere, so a panel blocks
// what is below it.
//
// A modal canvas (Canvas::modal) captures the frame: hit tests and the keyboard selection only
// reach it and the canvases above it, the world's view of Input reads nothing, and Escape runs the
// top-most EscapeAction at or above it.
//
// Order: canvases by sortingOrder, higher on top, equal orders in wake order; within a canvas,
// later in depth-first hierarchy order (parents before children, children in sibling order) is
// on top.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Service.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Rect.h"

namespace Engine {

class Runtime;
class Input;
class Canvas;
class Component;
class EscapeAction;
class Graphic;
class LayoutElement;
class LayoutGroup;
class RectTransform;
class SceneObject;
class Text;

// The UI components of one object that the layout pass and hit tests use. They register
// themselves (graphics, texts, groups and elements while enabled and active; a RectTransform or a
// Canvas from Awake to OnDestroy), so a pass needs no type tests.
struct UiParts {
    Canvas* canvas = nullptr;  // from Awake to OnDestroy, enabled or not
    RectTransform* rect = nullptr;
    LayoutGroup* group = nullptr;
    LayoutElement* element = nullptr;
    Text* text = nullptr;
    EscapeAction* escape = nullptr;
    std::vector<Graphic*> graphics;  // in component order
};

class EventSystem : public Service {
public:
    // One graphic to draw, with where its canvas put it in this pass.
    struct DrawItem {
        Graphic* graphic = nullptr;
        Canvas* canvas = nullptr;
        RectPlacement placement;  // the graphic's rect and its map to the screen
        Rect screenRect;
    };

    explicit EventSystem(Runtime& runtime);

    void OnFrameStart() override;

    // Places the children of every active layout group, parents before children.
    void UpdateLayout() { Refresh(); }
    // Every graphic to draw, bottom first, after a layout pass. Valid until the next pass or until
    // a UI component is disabled. For a Text, Text::LayoutIn(placement.rect) gives its glyphs.
    const std::vector<DrawItem>& GraphicsInDrawOrder();
    // Every raycast-target graphic under the point (screen pixels) that is enabled and active,
    // top-most first, after a layout pass.
    std::vector<Graphic*> RaycastAll(glm::vec2 screenPoint);
    // The enabled root canvases, bottom first, after a layout pass. Valid as GraphicsInDrawOrder.
    const std::vector<Canvas*>& RootCanvasesInDrawOrder() {
        Refresh();
        return sorted;
    }
    // Whether any UI graphic is under the pointer (or the point); always while a modal layer is up.
    bool IsPointerOverUIObject();
    bool IsPointerOverUIObject(glm::vec2 screenPoint);

    // The top-most modal canvas that is up, or none, after a layout pass.
    Canvas* topModal();
    // Whether a modal layer is up and the component is not on it or above it (a component on no
    // canvas is behind the UI).
    bool BelowModal(const Component& component) const;
    // Runs what Escape does now (the top-most escape action at or above the top modal layer);
    // false when there is none.
    bool RunEscape();

    // The component that gets the keyboard. Changing it calls OnDeselect on the old one and
    // OnSelect on the new one when they are SelectHandlers.
    Component* selected() const { return selection.get(); }
    void SetSelected(Component* component);
    // The handler the pointer is over, and the one the held press began on.
    Component* hovered() const { return hover.get(); }
    Component* pressed() const { return press.get(); }

    // For the UI components.
    uint64_t NextCanvasSerial() { return ++canvasSerial; }
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    const std::vector<Canvas*>& canvases() const { return registered; }
    const UiParts* PartsOf(const SceneObject& object) const;
    void Register(Canvas& canvas);
    void Register(RectTransform& rect);
    void Register(Graphic& graphic);
    void Register(LayoutGroup& group);
    void Register(LayoutElement& element);
    void Register(Text& text);
    void Register(EscapeAction& escape);
    template <typename T>
    void Unregister(T& component) {
        auto it = parts.find(&component.gameObject());
        if (it == parts.end()) return;
        Forget(it->second, component);
        Prune(it);
    }

private:
    void Refresh();
    void Visit(SceneObject& object, const RectPlacement& parent, Canvas& canvas, bool root);
    Graphic* TopHit(glm::vec2 screenPoint) const;
    template <typename Handler>
    static Component* FindHandler(Graphic* hit);
    static PointerHandler* Usable(const WeakRef<Component>& ref);
    static void Forget(UiParts& entry, Canvas& canvas);
    static void Forget(UiParts& entry, RectTransform& rect);
    static void Forget(UiParts& entry, Graphic& graphic);
    static void Forget(UiParts& entry, LayoutGroup& group);
    static void Forget(UiParts& entry, LayoutElement& element);
    static void Forget(UiParts& entry, Text& text);
    static void Forget(UiParts& entry, EscapeAction& escape);
    void Prune(std::unordered_map<const SceneObject*, UiParts>::iterator it);

    Runtime& runtime;
    Input& input;
    std::vector<Canvas*> registered;
    std::vector<Canvas*> sorted;
    std::vector<DrawItem> items;
    size_t modalFloor = 0;  // the first item of the top modal canvas (0 with none)
    Canvas* modalCanvas = nullptr;
    std::vector<EscapeAction*> escapes;  // at or above the top modal canvas, bottom first
    std::unordered_map<const SceneObject*, UiParts> parts;
    uint64_t canvasSerial = 0;

    WeakRef<Component> selection;
    WeakRef<Component> hover;
    WeakRef<Component> press;
    bool pressActive = false;
    bool dragging = false;
    glm::vec2 pressPosition{0.0f};
    glm::vec2 lastPointer{0.0f};
    bool seenPointer = false;
};

}  // namespace Engine
