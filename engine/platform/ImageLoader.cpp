/*
 * Turns a picture file into a texture in three steps: Decode reads and decodes it, FitWithin
 * shrinks it if needed, and ToTexture copies the pixels over. Only Decode can report an error, and
 * LoadImageAtPath passes it on before touching the pixels. The row order asked for in Decode is
 * carried through the later steps unchanged.
 */
#include "engine/platform/ImageLoader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/platform/FileIo.h"

namespace Engine {

Result<std::shared_ptr<Texture>> ImageLoader::LoadImageAtPath(const std::filesystem::path& path, int maxSize) {
    auto decoded = Decode(path);
    if (!decoded) return decoded.error();
    auto texture = ToTexture(FitWithin(*decoded, maxSize));
    texture->name = path.stem().string();
    return texture;
}

Result<DecodedImage> ImageLoader::Decode(const std::filesystem::path& path, std::size_t maxBytes) {
    // The same byte limit goes to the file read and to the decoder.
    DecodeLimits limits;
    limits.maxBytes = maxBytes;
    auto bytes = ReadFile(path, maxBytes);
    if (!bytes) return bytes.error();
    return DecodeImage(*bytes, limits, RowOrder::BottomUp);
}

DecodedImage ImageLoader::FitWithin(const DecodedImage& image, int maxSize) {
    const int width = image.width, height = image.height;
    // A maxSize of zero or less means no limit: the picture comes back at its own size.
    if (maxSize <= 0 || width <= 0 || height <= 0 || (width <= maxSize && height <= maxSize)) return image;
    const double scale = double(maxSize) / double(std::max(width, height));
    // The lower bound matters for thin pictures: 1000 x 3 fitted in 100 has scale 0.1, and the
    // height 0.3 rounds to 0 but is raised to 1.
    const int fittedWidth = std::clamp(int(std::lround(width * scale)), 1, maxSize);
    const int fittedHeight = std::clamp(int(std::lround(height * scale)), 1, maxSize);

    DecodedImage fitted{fittedWidth, fittedHeight, {}, image.order};
    fitted.rgba.resize(size_t(fittedWidth) * size_t(fittedHeight) * 4);
    const uint8_t* source = image.rgba.data();
    for (int y = 0; y < fittedHeight; ++y) {
        // Each new row covers old rows y0 up to but not including y1, and y1 is the next row's y0,
        // so no row is skipped or counted twice: 5 rows fitted in 2 split into 0-1 and 2-4. The
        // 64-bit product keeps large sizes from overflowing.
        const int y0 = int(int64_t(y) * height / fittedHeight);
        const int y1 = std::max(y0 + 1, int(int64_t(y + 1) * height / fittedHeight));
        for (int x = 0; x < fittedWidth; ++x) {
            const int x0 = int(int64_t(x) * width / fittedWidth);
            const int x1 = std::max(x0 + 1, int(int64_t(x + 1) * width / fittedWidth));
            // One pixel adds up to 255 * 255 = 65025 to a sum, so 32 bits would overflow after
            // about 66,000 pixels in one box.
            uint64_t r = 0, g = 0, b = 0, a = 0;
            for (int sy = y0; sy < y1; ++sy) {
                const uint8_t* p = source + (size_t(sy) * size_t(width) + size_t(x0)) * 4;
                for (int sx = x0; sx < x1; ++sx, p += 4) {
                    r += uint64_t(p[0]) * p[3];
                    g += uint64_t(p[1]) * p[3];
                    b += uint64_t(p[2]) * p[3];
                    a += p[3];
                }
            }
            const uint64_t count = uint64_t(y1 - y0) * uint64_t(x1 - x0);
            // Dividing by the alpha sum undoes the weighting, and adding half of it rounds to
            // nearest. An opaque red pixel beside a clear black one gives (65025 + 127) / 255 =
            // 255, still full red, with alpha (255 + 1) / 2 = 128. A fully clear box has no weight
            // and becomes black.
            auto channel = [&](uint64_t sum) { return uint8_t(a > 0 ? (sum + a / 2) / a : 0); };
            uint8_t* out = fitted.rgba.data() + (size_t(y) * size_t(fittedWidth) + size_t(x)) * 4;
            out[0] = channel(r);
            out[1] = channel(g);
            out[2] = channel(b);
            out[3] = uint8_t((a + count / 2) / count);
        }
    }
    return fitted;
}

std::shared_ptr<Texture> ImageLoader::ToTexture(const DecodedImage& image) {
    auto texture = std::make_shared<Texture>(image.width, image.height);
    // The smaller of the two sizes bounds the copy, so neither buffer is overrun if they differ.
    std::memcpy(texture->MutableData().data(), image.rgba.data(),
                std::min(texture->MutableData().size(), image.rgba.size()));
    texture->Apply();
    return texture;
}

}  // namespace Engine
