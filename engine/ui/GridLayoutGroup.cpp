/*
 * Turns each child's index into a grid cell. Arrange settles the column and row counts from the
 * constraint, narrows them to the cells the children occupy, aligns that block in the padded
 * rectangle, then sets position and size on both axes in one pass over the children.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

namespace {

// Rounds up: 7 children in lines of 3 give (7 + 3 - 1) / 3 = 3 lines.
int CeilDiv(int a, int b) { return (a + b - 1) / b; }

// How many cells of this size fit along a length, at least one.
int Fitting(float length, float cell, float gap) {
    float step = cell + gap;
    // A zero, negative or NaN step sets no limit; half the int range leaves room for the addition
    // in CeilDiv.
    if (!(step > 0.0f)) return std::numeric_limits<int>::max() / 2;
    // n cells have only n - 1 gaps, so one gap is added to the length: 320 with cells of 100 and
    // gaps of 10 gives 330 / 110 = 3, not 2. The 0.001 keeps an exact fit from rounding down.
    float fit = std::floor((length + gap + 0.001f) / step);
    return fit >= 1.0f ? static_cast<int>(std::min(fit, 1e9f)) : 1;
}

}  // namespace

void GridLayoutGroup::Arrange(const RectPlacement& own, const std::vector<Child>& children) {
    const Rect& rect = own.rect;
    const int count = static_cast<int>(children.size());
    const int fixed = std::max(1, constraintCount);
    const glm::vec2 inner(rect.width - padding.horizontal(), rect.height - padding.vertical());
    int columns = 1;
    int rows = 1;
    switch (constraint) {
        case Constraint::FixedColumnCount:
            columns = fixed;
            rows = CeilDiv(count, columns);
            break;
        case Constraint::FixedRowCount:
            rows = fixed;
            columns = CeilDiv(count, rows);
            break;
        case Constraint::Flexible:
            columns = Fitting(inner.x, cellSize.x, spacing.x);
            rows = Fitting(inner.y, cellSize.y, spacing.y);
            break;
    }

    const bool rowsFirst = startAxis == Axis::Horizontal;
    const int perLine = std::max(1, rowsFirst ? columns : rows);
    int usedColumns = 0;
    int usedRows = 0;
    if (rowsFirst) {
        usedColumns = std::clamp(columns, 1, count);
        usedRows = std::clamp(rows, 1, CeilDiv(count, perLine));
    } else {
        usedRows = std::clamp(rows, 1, count);
        // 5 children filled by column under 4 fixed columns make 2 rows, so lines of 2 and only 3
        // used columns. The clamps need at least one child.
        usedColumns = std::clamp(columns, 1, CeilDiv(count, perLine));
    }

    const glm::vec2 step = cellSize + spacing;
    const glm::vec2 required(
        static_cast<float>(usedColumns) * cellSize.x + static_cast<float>(usedColumns - 1) * spacing.x,
        static_cast<float>(usedRows) * cellSize.y + static_cast<float>(usedRows - 1) * spacing.y);
    const glm::vec2 align = AlignmentFraction(childAlignment);
    const glm::vec2 start(padding.left + (inner.x - required.x) * align.x,
                          padding.top + (inner.y - required.y) * align.y);
    const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;

    for (int i = 0; i < count; ++i) {
        int column = rowsFirst ? i % perLine : i / perLine;
        int row = rowsFirst ? i / perLine : i % perLine;
        // Mirrors within the used cells, so a partly filled last line still begins at the start
        // corner's side: of 3 columns, 0 becomes 2.
        if (fromRight) column = usedColumns - 1 - column;
        if (fromBottom) row = usedRows - 1 - row;
        RectTransform& child = *children[size_t(i)].rect;
        SetChildAlongAxis(child, 0, start.x + step.x * static_cast<float>(column), cellSize.x);
        SetChildAlongAxis(child, 1, start.y + step.y * static_cast<float>(row), cellSize.y);
    }
}

}  // namespace Engine
