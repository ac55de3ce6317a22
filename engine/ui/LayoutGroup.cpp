/*
 * Gathers the children a group controls into a scratch list and hands them to the subclass's
 * Arrange, which can position each one through SetChildAlongAxis. The parts of a child come from
 * the EventSystem's records, not from a component search on the object. Both public calls collect
 * afresh, so changes to the hierarchy need no notification here.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void LayoutGroup::OnEnable() { runtime().GetService<EventSystem>().Register(*this); }

void LayoutGroup::OnDisable() {
    if (auto* events = runtime().FindService<EventSystem>()) events->Unregister(*this);
}

void LayoutGroup::Collect() {
    scratch.clear();
    const EventSystem& events = runtime().GetService<EventSystem>();
    for (const Transform* child : transform().children()) {
        const SceneObject& object = child->gameObject();
        if (!object.ActiveInHierarchy()) continue;
        const UiParts* parts = events.PartsOf(object);
        if (!parts || !parts->rect) continue;
        if (parts->element && parts->element->ignoreLayout) continue;
        // The element and text may be null here; only the rect is guaranteed to Arrange.
        scratch.push_back({parts->rect, parts->element, parts->text});
    }
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() {
    Collect();
    std::vector<RectTransform*> result;
    for (const Child& child : scratch) result.push_back(child.rect);
    return result;
}

void LayoutGroup::SetLayout(const RectPlacement& own) {
    Collect();
    // Arrange can rely on at least one child.
    if (!scratch.empty()) Arrange(own, scratch);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size) {
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, position,
                                        size);
}

}  // namespace Engine
