/*
 * Keeps the shared brush size within the allowed steps and works out which tiles one dab covers.
 * The toggles raise changed each time, while SetSize raises it only when the size really differs.
 * Reach gathers the dab's own tiles first and then adds their mirror images.
 */
#include "core/Brush.h"

#include <algorithm>
#include <cstdlib>

#include "core/Pixel.h"
#include "engine/core/Transform.h"

namespace Main::Controller {

int Brush::NearestSize(int value) {
    int best = kSizes.front();
    for (int allowed : kSizes) {
        // The strict comparison keeps the earlier, smaller size on a tie: 4 is one away from both
        // 3 and 5 and gives 3.
        if (std::abs(allowed - value) < std::abs(best - value)) best = allowed;
    }
    return best;
}

void Brush::SetSize(int value) {
    int next = NearestSize(value);
    if (next == size) return;
    size = next;
    changed.Raise();
}

void Brush::BiggerSize() {
    // Snapping first guarantees that the search finds an entry, even if size was set directly to a
    // value outside the list. From 2 this steps to 3, and at 5 nothing happens.
    auto at = std::find(kSizes.begin(), kSizes.end(), NearestSize(size));
    if (at + 1 != kSizes.end()) SetSize(*(at + 1));
}

void Brush::SmallerSize() {
    auto at = std::find(kSizes.begin(), kSizes.end(), NearestSize(size));
    if (at != kSizes.begin()) SetSize(*(at - 1));
}

void Brush::ToggleMirror() {
    mirror = !mirror;
    changed.Raise();
}

void Brush::ToggleCrossEdges() {
    crossEdges = !crossEdges;
    changed.Raise();
}

void Brush::ToggleRectangleFilled() {
    rectangleFilled = !rectangleFilled;
    changed.Raise();
}

void Brush::ToggleEraserLines() {
    eraserLines = !eraserLines;
    changed.Raise();
}

void Brush::Reach(View::Pixel& centre, std::vector<View::Pixel*>& out, bool square) {
    out.clear();
    if (square) {
        SquareAround(centre, size, crossEdges, out);
    } else {
        out.push_back(&centre);
    }
    if (!mirror) return;
    Engine::Transform* root = centre.transform().root();
    // The map is reused between dabs and rebuilt when the stroke reaches a model with another
    // root.
    if (!mirrorMap || mirrorMap->root() != root) mirrorMap.emplace(*root);
    // The count is fixed before images are appended, so an image is not mirrored back in turn.
    const size_t own = out.size();
    for (size_t n = 0; n < own; ++n) {
        View::Pixel* image = mirrorMap->Mirror(*out[n]);
        // The search drops an image the dab already covers, as when the square spans both halves.
        if (image && std::find(out.begin(), out.end(), image) == out.end()) out.push_back(image);
    }
}

}  // namespace Main::Controller
