#pragma once
// Axis-aligned rectangles of the UI (y up, like the screen), and the scale-and-offset map from a
// rectangle's local space to screen pixels. UI rectangles never rotate, so this map is all a
// widget needs to go from its layout to the screen and back.

#include <algorithm>

#include <glm/vec2.hpp>

namespace Engine {

struct Rect {
    float x = 0.0f;  // left
    float y = 0.0f;  // bottom
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    static constexpr Rect MinMax(glm::vec2 min, glm::vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    constexpr glm::vec2 position() const { return {x, y}; }
    constexpr glm::vec2 size() const { return {width, height}; }
    constexpr glm::vec2 min() const { return {x, y}; }
    constexpr glm::vec2 max() const { return {x + width, y + height}; }
    constexpr glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }

    // Half-open, so that of two rectangles sharing an edge only one contains a point on it. A
    // rectangle with no area contains nothing.
    constexpr bool Contains(glm::vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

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
