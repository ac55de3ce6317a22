#pragma once
// The base of components that place their children: the active children with a RectTransform
// (inactive ones, and those whose LayoutElement ignores layout, leave no gap), in sibling order.
// A group writes its children's anchors, sizeDelta and anchoredPosition (anchored to its top-left
// corner) in the layout pass, before every hit test and draw; the children's localScale is not
// taken into account.

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextAnchor.h"

namespace Engine {

class RectTransform;
class LayoutElement;
class Text;

struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;

    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children given the group's own placement (its rect() and map to the screen).
    void SetLayout(const RectPlacement& own);
    std::vector<RectTransform*> LayoutChildren();

protected:
    struct Child {
        RectTransform* rect;
        LayoutElement* element;  // enabled, or null
        Text* text;              // enabled, or null
    };
    virtual void Arrange(const RectPlacement& own, const std::vector<Child>& children) = 0;

    // axis 0: position is from the left edge; axis 1: from the top edge.
    static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size);

    // Overrides must call these.
    void OnEnable() override;
    void OnDisable() override;

private:
    void Collect();

    std::vector<Child> scratch;
};

}  // namespace Engine
