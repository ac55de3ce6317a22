/*
 * Gets textures as shared pointers, either loaded from the platform's resources or copied pixel by
 * pixel out of another texture. Failure is reported as null, so callers must test the result.
 */
#include "core/TextureUtility.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Platform.h"

std::shared_ptr<Engine::Texture> TextureUtility::LoadBuiltIn(Engine::Runtime& runtime, const std::string& name) {
    auto loaded = runtime.GetService<Engine::Platform>().resources().LoadTexture(name);
    if (!loaded) {
        Engine::Log::Error("{}", loaded.error().message);
        return nullptr;
    }
    return std::make_shared<Engine::Texture>(std::move(*loaded));
}

std::shared_ptr<Engine::Texture> TextureUtility::GetSubTexture(const Engine::Texture* texture, glm::vec2 offset,
                                                               glm::vec2 size) {
    if (!texture) return nullptr;
    int x = int(offset.x);
    int y = int(offset.y);
    int w = int(size.x);
    int h = int(size.y);
    // The far edges may touch the border: in a texture 64 wide, x 60 with w 4 fits and x 61 does
    // not. This check keeps every read in the loop below inside the source.
    if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > texture->width() || y + h > texture->height()) return nullptr;
    auto result = std::make_shared<Engine::Texture>(w, h);
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) result->SetPixel32(c, r, texture->GetPixel32(x + c, y + r));
    }
    return result;
}
