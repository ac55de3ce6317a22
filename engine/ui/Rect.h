#pragma once
// The scale-and-offset map from a UI rectangle's local space to screen pixels. UI rectangles
// never rotate, so this map is all a widget needs to go from its layout to the screen and back.

#include <algorithm>

#include <glm/vec2.hpp>

#include "engine/core/Rect.h"

namespace Engine {

// screen = offset + scale * local.
struct RectMapping {
    glm::vec2 scale{1.0f};
    glm::vec2 offset{0.0f};

    glm::vec2 Apply(glm::vec2 local) const { return offset + scale * local; }
    // A mirrored (negative) scale still gives a rectangle with a non-negative size.
    Rect Apply(const Rect& local) const {
        glm::vec2 a = Apply(local.min());
        glm::vec2 b = Apply(local.max());
        return Rect::MinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
    }
    // Axes scaled to nothing map every screen point to local 0 on that axis.
    glm::vec2 Inverse(glm::vec2 screen) const {
        glm::vec2 d = screen - offset;
        return {scale.x != 0.0f ? d.x / scale.x : 0.0f, scale.y != 0.0f ? d.y / scale.y : 0.0f};
    }
    // This map applied after a child's map into this space.
    RectMapping Then(glm::vec2 childOffset, glm::vec2 childScale) const {
        return {scale * childScale, offset + scale * childOffset};
    }
};

// Where a UI node lies: its rectangle in its own local space and the map from there to the screen.
struct RectPlacement {
    Rect rect;
    RectMapping toScreen;

    Rect screenRect() const { return toScreen.Apply(rect); }
};

}  // namespace Engine
