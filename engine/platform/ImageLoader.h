#pragma once
// Loads a picture the user picked (PNG or JPEG, decoded with the limits for outside input) into a
// texture that fits in maxSize x maxSize: a larger picture is scaled down, keeping its proportions,
// so that its longer side is maxSize (a 512 x 256 picture fitted in 64 arrives as 64 x 32). Each
// target pixel is the average of the source pixels it covers.

#include <filesystem>
#include <memory>

#include "engine/core/Result.h"
#include "engine/gfx/Texture.h"

namespace Engine {

class ImageLoader {
public:
    static constexpr std::size_t kMaxFileBytes = 32u << 20;

    static Result<std::shared_ptr<Texture>> LoadImageAtPath(const std::filesystem::path& path, int maxSize);
    // The same scaling on a texture already loaded; the texture itself when it fits.
    static std::shared_ptr<Texture> FitIn(const std::shared_ptr<Texture>& texture, int maxSize);
};

}  // namespace Engine
