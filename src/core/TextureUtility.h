#pragma once
// Cutting a rectangle out of a texture.

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/gfx/Texture.h"

namespace Engine {
class Runtime;
}

class TextureUtility {
public:
    // Whether the texture exists and has exactly this size.
    static bool HasSize(const Engine::Texture* texture, int width, int height) {
        return texture && texture->width() == width && texture->height() == height;
    }
    static bool HasSize(const std::shared_ptr<Engine::Texture>& texture, int width, int height) {
        return HasSize(texture.get(), width, height);
    }

    // A built-in picture ("cape/e0", "Skins/steve"); null, with an error line, when there is none.
    static std::shared_ptr<Engine::Texture> LoadBuiltIn(Engine::Runtime& runtime, const std::string& name);

    // A new w x h texture holding the rectangle whose lower-left pixel is offset; null when the
    // texture is missing or the rectangle leaves it. Offset and size hold whole numbers.
    static std::shared_ptr<Engine::Texture> GetSubTexture(const Engine::Texture* texture, glm::vec2 offset,
                                                          glm::vec2 size);
};
