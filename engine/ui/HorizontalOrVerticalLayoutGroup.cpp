/*
 * Measures every child on one axis, places them all on it, then does the same for the other axis.
 * The vertical flag only decides which of the two passes runs the children one after another; the
 * other pass places each child on its own across the group.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {

// One child's measures for the axis being laid out; the second pass overwrites those of the first.
struct ChildSize {
    float preferred;
    float flexible;
    float current;
};

}  // namespace

void HorizontalOrVerticalLayoutGroup::Arrange(const RectPlacement& own, const std::vector<Child>& children) {
    const Rect& rect = own.rect;
    std::vector<ChildSize> sizes(children.size());
    // Widths first: a wrapped text's preferred height depends on the width it was given.
    for (int axis = 0; axis < 2; ++axis) {
        const bool control = axis == 0 ? childControlWidth : childControlHeight;
        const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
        const float start = axis == 0 ? padding.left : padding.top;
        const float available = rect.size()[axis] - (axis == 0 ? padding.horizontal() : padding.vertical());
        const float align = AlignmentFraction(childAlignment)[axis];

        for (size_t i = 0; i < children.size(); ++i) {
            const Child& child = children[i];
            LayoutElement* element = child.element;
            ChildSize& size = sizes[i];
            // Read afresh in each pass, so the height pass measures a child whose width is already
            // set.
            size.current = child.rect->Place(own).rect.size()[axis];
            size.preferred = size.current;
            if (control) {
                // A negative value means the LayoutElement leaves this size unset, and so does
                // having no element; the child's text is asked next.
                float set = element ? (axis == 0 ? element->preferredWidth : element->preferredHeight) : -1.0f;
                Text* text = child.text;
                if (set >= 0.0f) {
                    size.preferred = set;
                } else if (text) {
                    size.preferred = axis == 0 ? text->preferredWidth() : text->preferredHeight();
                } else {
                    size.preferred = 0.0f;
                }
            }
            float flexible = element ? (axis == 0 ? element->flexibleWidth : element->flexibleHeight) : -1.0f;
            // An unset flexible value of -1 becomes 0 here, or 1 under force expand, so
            // totalFlexible never sums negatives.
            size.flexible = std::max(flexible, expand ? 1.0f : 0.0f);
        }

        if (axis == (vertical ? 1 : 0)) {
            float total = spacing * static_cast<float>(children.size() - 1);
            float totalFlexible = 0.0f;
            for (const ChildSize& size : sizes) {
                total += size.preferred;
                totalFlexible += size.flexible;
            }
            const float surplus = available - total;
            const bool share = totalFlexible > 0.0f && surplus > 0.0f;
            // When nobody takes the surplus it shifts the whole run. A negative surplus does so
            // too: -40 at an align of 0.5 starts the run 20 early, so it overflows both ends
            // equally.
            float position = start + (share ? 0.0f : surplus * align);
            for (size_t i = 0; i < children.size(); ++i) {
                const ChildSize& size = sizes[i];
                // With 400 available, spacing 10 and preferred sizes 100 and 150, the surplus is
                // 140; two children of flexible 1 get slots of 170 and 220.
                float slot = size.preferred + (share ? surplus * size.flexible / totalFlexible : 0.0f);
                float extent = control ? slot : size.current;
                // An uncontrolled child of 100 in a slot of 170 moves in by 35 at an align of 0.5;
                // a controlled one fills its slot, so its offset is 0.
                SetChildAlongAxis(*children[i].rect, axis, position + (slot - extent) * align, extent);
                position += slot + spacing;
            }
        } else {
            for (size_t i = 0; i < children.size(); ++i) {
                const ChildSize& size = sizes[i];
                float extent = size.current;
                if (control) {
                    // The lower bound of 0 keeps padding wider than the group from giving a
                    // negative extent to a child that isn't flexible.
                    extent = size.flexible > 0.0f ? available : std::clamp(available, 0.0f, size.preferred);
                }
                SetChildAlongAxis(*children[i].rect, axis, start + (available - extent) * align, extent);
            }
        }
    }
}

}  // namespace Engine
