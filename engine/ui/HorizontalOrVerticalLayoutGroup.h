#pragma once
// Places children one after another along a row or a column.
//
// Along the row (or column) each child takes its preferred size, plus a share of the space left
// over when it is flexible; the run of children is aligned by childAlignment when nobody takes
// the space. Children never shrink below their preferred size: a group that is too small lets
// them overflow. Across, a controlled child fills the group when flexible, else takes its
// preferred size (at most the space there is); any child is aligned by childAlignment.
//
// With childControlWidth/Height the group sets that size: preferred from the child's
// LayoutElement, else its Text, else 0. Without, the child keeps its current size. Force expand
// makes every child flexible on that axis (an uncontrolled child then gets a wider slot and is
// aligned inside it).

#include "engine/ui/LayoutGroup.h"

namespace Engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical(vertical) {}
    void Arrange(const RectPlacement& own, const std::vector<Child>& children) override;

private:
    bool vertical;
};

}  // namespace Engine
