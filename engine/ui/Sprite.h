#pragma once
// A region of a texture that a Image shows.

#include <memory>

#include <glm/vec2.hpp>

#include "engine/gfx/Texture.h"
#include "engine/ui/Rect.h"

namespace Engine {

struct Sprite {
    std::shared_ptr<Texture> texture;
    Rect rect;  // in texture pixels, bottom-left origin like Texture

    static Sprite Whole(std::shared_ptr<Texture> texture) {
        Rect all = texture ? Rect(0.0f, 0.0f, float(texture->width()), float(texture->height())) : Rect();
        return {std::move(texture), all};
    }

    // rect as fractions of the texture (0..1, bottom-left origin); the unit square without one.
    Rect uvRect() const {
        if (!texture || texture->width() <= 0 || texture->height() <= 0) return {0.0f, 0.0f, 1.0f, 1.0f};
        float w = static_cast<float>(texture->width());
        float h = static_cast<float>(texture->height());
        return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
    }
};

}  // namespace Engine
