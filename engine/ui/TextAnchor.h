#pragma once
// The nine anchor points used to align text in its rectangle and children in a layout group.

#include <glm/vec2.hpp>

namespace Engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// How far along the free space the content sits: x 0 left .. 1 right, y 0 top .. 1 bottom
// (layouts fill from the top).
inline glm::vec2 AlignmentFraction(TextAnchor anchor) {
    int index = static_cast<int>(anchor);
    return {static_cast<float>(index % 3) * 0.5f, static_cast<float>(index / 3) * 0.5f};
}

}  // namespace Engine
