#pragma once
// The rectangle of a UI widget, placed in its parent's rectangle. The UI hierarchy is the object
// hierarchy: the parent rectangle is that of the nearest ancestor with a RectTransform (an object
// without one passes its parent's through), and at the top the canvas's.
//
// Anchors are fractions of the parent rectangle. Equal anchorMin and anchorMax pin the widget to
// one point and sizeDelta is its size; apart, they stretch it with the parent and sizeDelta is
// added to the anchors' span. The pivot is a fraction of the widget's own rectangle: the point
// that anchoredPosition places, measured from the point between the anchors at the pivot's
// fraction; rect() has its origin there.
//
// The transform's localScale x/y scales the rectangle and everything below it about the pivot.
// Its rotation and localPosition are ignored: UI rectangles stay axis-aligned and are placed by
// the anchors alone.
//
// rect() and placement() read the fields as they are now. Layout groups write their children's
// fields in the layout pass (EventSystem::UpdateLayout, run every frame and before each hit test
// and draw); GetScreenRect(), LocalToScreen() and ScreenToLocal() run the layout groups above the
// widget first, so they are right even before the next frame.

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace Engine {

class SceneObject;

class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};

    // In its own space, origin at the pivot, in canvas units.
    Rect rect() const;
    RectPlacement placement() const;

    // In screen pixels, origin bottom-left: what hit tests, the renderer and automation use.
    Rect GetScreenRect() const;
    RectMapping LocalToScreen() const;
    glm::vec2 ScreenToLocal(glm::vec2 screenPoint) const;

    void SetAnchors(glm::vec2 min, glm::vec2 max);
    // Stretches over the parent, inset on every side.
    void FillParent(float inset = 0.0f);
    // Keeps the anchors and sets sizeDelta so that the rectangle has this size along the axis.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one edge of the parent, inset from it, with this size along that edge's axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Where this rectangle lies given the parent's placement.
    RectPlacement Place(const RectPlacement& parent) const;
    // Where an object's UI node lies. With applyLayout, the layout groups on its ancestors
    // place their children first.
    static RectPlacement PlacementOf(const SceneObject& object, bool applyLayout);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Engine
