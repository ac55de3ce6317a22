#pragma once
// Cutting a rectangle out of a texture.

#include <memory>

#include <glm/vec2.hpp>

#include "engine/gfx/Texture.h"

class TextureUtility {
public:
    // A new w x h texture holding the rectangle whose lower-left pixel is offset; null when the
    // texture is missing or the rectangle leaves it. Offset and size hold whole numbers.
    static std::shared_ptr<Engine::Texture> GetSubTexture(const Engine::Texture* texture, glm::vec2 offset,
                                                          glm::vec2 size);
};
