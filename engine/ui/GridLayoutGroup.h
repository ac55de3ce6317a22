#pragma once
// Places children in a grid of equal cells: rows filled first (startAxis Horizontal) or columns,
// from startCorner; the block of used cells is aligned in the padded rectangle by childAlignment.
// The column (or row) count is fixed by the constraint, or for Flexible as many as fit.

#include <glm/vec2.hpp>

#include "engine/ui/LayoutGroup.h"

namespace Engine {

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;  // at least 1 is used

protected:
    void Arrange(const RectPlacement& own, const std::vector<Child>& children) override;
};

}  // namespace Engine
