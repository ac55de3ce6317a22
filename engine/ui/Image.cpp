/*
 * Builds the triangle list for an image. DrawRect picks the area, Triangles cuts it by fill type
 * and amount, and AddQuad or AddRadial writes the vertices. Positions and texture coordinates are
 * always cut by the same fractions, so a partial fill crops the sprite instead of squeezing it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

void AddQuad(std::vector<Image::Vertex>& out, const Rect& area, const Rect& uv) {
    const Image::Vertex corners[4] = {
        {area.min(), uv.min()},
        {{area.xMax(), area.yMin()}, {uv.xMax(), uv.yMin()}},
        {area.max(), uv.max()},
        {{area.xMin(), area.yMax()}, {uv.xMin(), uv.yMax()}},
    };
    // Two triangles sharing the diagonal from min to max.
    for (int index : {0, 1, 2, 0, 2, 3}) out.push_back(corners[index]);
}

// The point where a ray from the centre of the square [-1, 1]^2 at this angle leaves it.
glm::vec2 SquareEdge(float angle) {
    glm::vec2 direction(std::cos(angle), std::sin(angle));
    // Scaling the longer component to 1 puts the point on the border: 45 degrees gives the corner
    // (1, 1), 30 degrees about (1, 0.58).
    return direction / std::max(std::abs(direction.x), std::abs(direction.y));
}

// Fans triangles around the centre from the start angle to the end of the sweep. Clockwise fans
// wind the opposite way to AddQuad's triangles.
void AddRadial(std::vector<Image::Vertex>& out, const Rect& area, const Rect& uv, float amount, int origin,
               bool clockwise) {
    constexpr float kPi = std::numbers::pi_v<float>;
    // Bottom, right, top, left.
    const float starts[4] = {-0.5f * kPi, 0.0f, 0.5f * kPi, kPi};
    // The origin is a plain int that indexes the table, so it is clamped first.
    const float start = starts[std::clamp(origin, 0, 3)];
    const float direction = clockwise ? -1.0f : 1.0f;
    const float sweep = amount * 2.0f * kPi;
    // Every start lies on an axis, so the corners always come 45, 135, 225 and 315 degrees in.
    std::vector<float> steps{0.0f};
    for (float corner : {0.25f * kPi, 0.75f * kPi, 1.25f * kPi, 1.75f * kPi}) {
        // Splitting at the corners keeps each triangle's outer edge on one side of the rectangle.
        // An amount of 0.3 sweeps 108 degrees, giving steps 0, 45 and 108 and two triangles; a
        // full fill gives five. A corner equal to the sweep is left out, since it would add an
        // empty triangle.
        if (corner < sweep) steps.push_back(corner);
    }
    steps.push_back(sweep);
    auto vertex = [&](glm::vec2 unit) {
        // One unit-square point maps to both spaces, so (1, 1) is the top right of the area and of
        // the sprite alike.
        return Image::Vertex{area.center() + unit * area.size() * 0.5f, uv.center() + unit * uv.size() * 0.5f};
    };
    const Image::Vertex center = vertex(glm::vec2(0.0f));
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        out.push_back(center);
        out.push_back(vertex(SquareEdge(start + direction * steps[i])));
        out.push_back(vertex(SquareEdge(start + direction * steps[i + 1])));
    }
}

}  // namespace

// NaN is tested first because clamp would let it through.
void Image::SetFillAmount(float value) { amount = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

Rect Image::DrawRect() const {
    Rect area = rect();
    glm::vec2 spriteSize = sprite.rect.size();
    // These checks also keep the divisions below from dividing by zero.
    if (!preserveAspect || !sprite.texture || spriteSize.x <= 0.0f || spriteSize.y <= 0.0f || area.width <= 0.0f ||
        area.height <= 0.0f) {
        return area;
    }
    RectTransform* rt = rectTransform();
    glm::vec2 pivot = rt ? rt->pivot : glm::vec2(0.5f);
    float spriteAspect = spriteSize.x / spriteSize.y;
    glm::vec2 size = area.size();
    // A square sprite in a 200 by 100 area is limited by height and becomes 100 by 100; a pivot x
    // of 0.5 then puts half of the spare 100 on its left.
    if (size.x / size.y > spriteAspect) {
        size.x = size.y * spriteAspect;
    } else {
        size.y = size.x / spriteAspect;
    }
    glm::vec2 position = area.position() + (area.size() - size) * pivot;
    return {position.x, position.y, size.x, size.y};
}

std::vector<Image::Vertex> Image::Triangles() const {
    std::vector<Vertex> out;
    const Rect area = DrawRect();
    const Rect uv = sprite.uvRect();
    if (type == Type::Simple) {
        AddQuad(out, area, uv);
        return out;
    }
    // Only filled images get here; a simple one ignores the amount.
    if (amount <= 0.0f) return out;
    switch (fillMethod) {
        case FillMethod::Horizontal: {
            float width = area.width * amount;
            float uvWidth = uv.width * amount;
            // The same number means another side for each method: 1 is Right here, Top for
            // vertical fills. Any value but Right fills from the left.
            bool fromRight = fillOrigin == Right;
            // An amount of 0.25 on a width of 200 draws 50 units, with a quarter of the sprite's
            // width from the same side.
            AddQuad(out, {fromRight ? area.xMax() - width : area.x, area.y, width, area.height},
                    {fromRight ? uv.xMax() - uvWidth : uv.x, uv.y, uvWidth, uv.height});
            break;
        }
        case FillMethod::Vertical: {
            float height = area.height * amount;
            float uvHeight = uv.height * amount;
            bool fromTop = fillOrigin == Top;
            AddQuad(out, {area.x, fromTop ? area.yMax() - height : area.y, area.width, height},
                    {uv.x, fromTop ? uv.yMax() - uvHeight : uv.y, uv.width, uvHeight});
            break;
        }
        case FillMethod::Radial360:
            AddRadial(out, area, uv, amount, fillOrigin, fillClockwise);
            break;
    }
    return out;
}

}  // namespace Engine
