#pragma once
// Loads a picture the user picked (PNG or JPEG, decoded with the limits for outside input) into a
// texture that fits in maxSize x maxSize: a larger picture is scaled down, keeping its proportions,
// so that its longer side is maxSize (a 512 x 256 picture fitted in 64 arrives as 64 x 32).

#include <filesystem>
#include <memory>

#include "engine/core/Result.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/gfx/Texture.h"

namespace Engine {

class ImageLoader {
public:
    static constexpr std::size_t kMaxFileBytes = 32u << 20;

    static Result<std::shared_ptr<Texture>> LoadImageAtPath(const std::filesystem::path& path, int maxSize);

    // The file decoded with texture row 0 first, at its own size.
    static Result<DecodedImage> Decode(const std::filesystem::path& path, std::size_t maxBytes = kMaxFileBytes);
    // The picture at a size that fits maxSize x maxSize, proportions kept (at least one pixel a
    // side); one that fits already is returned as it is. Each new pixel is the alpha-weighted
    // average of the old pixels whose centres fall in it, so transparent pixels do not darken
    // their neighbours.
    static DecodedImage FitWithin(const DecodedImage& image, int maxSize);
    // A texture holding the picture (rows as the image gives them, texture row 0 first).
    static std::shared_ptr<Texture> ToTexture(const DecodedImage& image);
};

}  // namespace Engine
