#pragma once
// A rectangle of colour, showing a sprite when it has one, whole or partly filled (progress bars,
// countdown circles).
//
// The renderer draws Triangles(): positions in the widget's own space (RectTransform::rect(), map
// them with its placement) and texture coordinates as fractions of the sprite's texture.

#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace Engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin values.
    enum OriginHorizontal { Left = 0, Right = 1 };
    enum OriginVertical { Bottom = 0, Top = 1 };
    enum Origin360 { Radial360Bottom = 0, Radial360Right = 1, Radial360Top = 2, Radial360Left = 3 };

    struct Vertex {
        glm::vec2 position{0.0f};
        glm::vec2 uv{0.0f};
    };

    Image() = default;
    explicit Image(Sprite shown) : sprite(std::move(shown)) {}

    Sprite sprite;  // without a texture: plain colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;  // Radial360
    // Shrinks the drawn rectangle to the sprite's aspect ratio, placed by the pivot.
    bool preserveAspect = false;

    float fillAmount() const { return amount; }
    // Clamped to 0..1; NaN reads as 0.
    void SetFillAmount(float value);

    // The area of rect() it draws in (smaller than the rectangle only with preserveAspect).
    Rect DrawRect() const;
    // Three vertices per triangle; none when the fill is empty.
    std::vector<Vertex> Triangles() const;

private:
    float amount = 1.0f;
};

}  // namespace Engine
