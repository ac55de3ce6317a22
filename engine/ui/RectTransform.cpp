/*
 * Turns anchors, pivot and sizes into a rectangle and a map to the screen by walking up the
 * parents to a root canvas, or to the screen when there is none, and placing each level on the way
 * back down. The queries differ in whether that walk also runs the layout groups it passes.
 * Nothing is cached, so each query repeats the walk and sees the current fields.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"

namespace Engine {

// On one axis, a parent from 0 to 200 with anchors 0 and 1, sizeDelta -20 and a centred pivot
// gives size 180, the pivot at 100 and a local rect from -90 to 90.
RectPlacement RectTransform::Place(const RectPlacement& parent) const {
    glm::vec2 parentMin = parent.rect.min();
    glm::vec2 parentSize = parent.rect.size();
    glm::vec2 low = parentMin + anchorMin * parentSize;
    glm::vec2 high = parentMin + anchorMax * parentSize;
    glm::vec2 size = high - low + sizeDelta;
    glm::vec2 pivotInParent = low + (high - low) * pivot + anchoredPosition;
    glm::vec2 scale(transform().localScale());
    return {Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y), parent.toScreen.Then(pivotInParent, scale)};
}

RectPlacement RectTransform::PlacementOf(const SceneObject& object, bool applyLayout) {
    if (Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) return canvas->placement();
    RectPlacement base;
    if (Transform* parent = object.transform().parent()) {
        base = PlacementOf(parent->gameObject(), applyLayout);
        // The group needs its own placement first, and it rewrites this object's fields, so it
        // must run before Place reads them below.
        if (applyLayout) {
            LayoutGroup* group = parent->gameObject().GetComponent<LayoutGroup>();
            if (group && group->isActiveAndEnabled()) group->SetLayout(base);
        }
    } else {
        // Outside any canvas: screen pixels.
        const Screen& screen = object.runtime().screen();
        base.rect = {0.0f, 0.0f, static_cast<float>(screen.width), static_cast<float>(screen.height)};
    }
    // An object without a RectTransform hands its parent's placement on unchanged, localScale
    // included in what is skipped.
    if (RectTransform* own = object.GetComponent<RectTransform>()) return own->Place(base);
    return base;
}

void RectTransform::Awake() { runtime().GetService<EventSystem>().Register(*this); }

void RectTransform::OnDestroy() {
    if (auto* events = runtime().FindService<EventSystem>()) events->Unregister(*this);
}

Rect RectTransform::rect() const { return PlacementOf(gameObject(), false).rect; }

RectPlacement RectTransform::placement() const { return PlacementOf(gameObject(), false); }

Rect RectTransform::GetScreenRect() const { return PlacementOf(gameObject(), true).screenRect(); }

RectMapping RectTransform::LocalToScreen() const { return PlacementOf(gameObject(), true).toScreen; }

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screenPoint) const { return LocalToScreen().Inverse(screenPoint); }

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin = min;
    anchorMax = max;
}

void RectTransform::FillParent(float inset) {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    anchoredPosition = glm::vec2(0.0f);
    // The inset is taken off both sides: 10 gives a sizeDelta of -20.
    sizeDelta = glm::vec2(-2.0f * inset);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    glm::vec2 parentSize(0.0f);
    if (Transform* parent = transform().parent()) parentSize = PlacementOf(parent->gameObject(), false).rect.size();
    // The anchors' span already supplies part of the size. For size 50 in a parent 200 wide with
    // anchors 0 and 0.5, sizeDelta becomes -50.
    sizeDelta[i] = size - parentSize[i] * (anchorMax[i] - anchorMin[i]);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int i = edge == Edge::Left || edge == Edge::Right ? 0 : 1;
    bool fromEnd = edge == Edge::Right || edge == Edge::Top;
    anchorMin[i] = anchorMax[i] = fromEnd ? 1.0f : 0.0f;
    sizeDelta[i] = size;
    // Offsets the pivot, not the edge. From the top with inset 10, size 40 and pivot 0.5 this is
    // -30, so the widget covers 10 to 50 below the edge.
    anchoredPosition[i] = fromEnd ? -inset - size * (1.0f - pivot[i]) : inset + size * pivot[i];
}

}  // namespace Engine
