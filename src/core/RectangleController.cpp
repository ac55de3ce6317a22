/*
 * Previews a rectangle by painting the real tiles and remembering their former colours. Each
 * change of corner or fill mode restores the old preview before painting the next. Release keeps
 * the paint and forgets the saved colours, while disabling the tool mid-drag puts them back. Both
 * ways end the brush stroke.
 */
#include "core/RectangleController.h"

#include <algorithm>

#include "core/BodyPart.h"
#include "core/Brush.h"
#include "core/ColorController.h"
#include "core/Pixel.h"
#include "core/RootController.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace Main::Controller {

// The corners may come in any order and are included: (2, 3) and (0, 1) span columns 0 to 2 and
// rows 1 to 3, nine cells filled, or eight as an outline without (1, 2).
std::vector<std::pair<int, int>> RectangleController::Cells(int i0, int j0, int i1, int j1, bool filled) {
    const int left = std::min(i0, i1), right = std::max(i0, i1);
    const int bottom = std::min(j0, j1), top = std::max(j0, j1);
    std::vector<std::pair<int, int>> cells;
    for (int j = bottom; j <= top; ++j) {
        for (int i = left; i <= right; ++i) {
            if (filled || i == left || i == right || j == bottom || j == top) cells.emplace_back(i, j);
        }
    }
    return cells;
}

void RectangleController::Start() {
    PointerTool::Start();
    if (root) brush = root->brush;
}

void RectangleController::Update() {
    const Engine::Input& raw = runtime().GetService<Engine::Input>();
    if (raw.GetMouseButtonUp(0)) {
        // What shows now stays: the preview is the result.
        anchor = corner = nullptr;
        // Forgetting the colours without restoring them is what makes the preview permanent.
        covered.clear();
        if (brush) brush->EndStroke();
        return;
    }
    if (!raw.world().GetMouseButton(0) || !root || !root->AllowAction()) return;
    View::Pixel* tile = TileUnderPointer();
    if (!anchor) {
        if (!tile) return;
        anchor = tile;
    }
    const bool filled = brush && brush->rectangleFilled;
    // Off the pressed face the rectangle keeps its last corner.
    View::Pixel* next = tile && tile->parent == anchor->parent ? tile : corner;
    // Repainting is skipped while nothing has changed; switching the fill mode mid-drag does
    // redraw, even with the pointer still.
    if (next == corner && filled == filledShown) return;
    corner = next ? next : anchor;
    filledShown = filled;
    Show(root->color ? root->color->currentColor : Engine::Color::White());
}

// The colours go back before the stroke ends, and without a drag there is nothing to undo.
void RectangleController::OnDisable() {
    if (!anchor) return;
    TakeBack();
    anchor = corner = nullptr;
    if (brush) brush->EndStroke();
}

void RectangleController::Show(Engine::Color paint) {
    // Restoring first ensures that the colours saved below are those from before the drag, not
    // those of the last preview.
    TakeBack();
    View::BodyPart* part = anchor->parent;
    if (!part) return;
    for (auto [i, j] : Cells(anchor->i, anchor->j, corner->i, corner->j, filledShown)) {
        View::Pixel* cell = part->GetPixel(i, j);
        if (!cell) continue;
        if (brush) {
            brush->Reach(*cell, reach, false);
        } else {
            reach.assign(1, cell);
        }
        for (View::Pixel* tile : reach) {
            // Neighbouring cells can reach the same tile; saving it again would record the new
            // paint as its old colour.
            bool seen = std::any_of(covered.begin(), covered.end(), [tile](const auto& c) { return c.first == tile; });
            if (seen) continue;
            covered.emplace_back(tile, tile->GetColor());
            tile->ChangeColor(paint);
        }
    }
}

void RectangleController::TakeBack() {
    // Latest first, so a tile covered twice gets its first colour back.
    for (auto it = covered.rbegin(); it != covered.rend(); ++it) it->first->ChangeColor(it->second);
    covered.clear();
}

}  // namespace Main::Controller
