#include "engine/platform/ImageLoader.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/platform/FileIo.h"

namespace Engine {

Result<std::shared_ptr<Texture>> ImageLoader::LoadImageAtPath(const std::filesystem::path& path, int maxSize) {
    auto bytes = ReadFile(path, kMaxFileBytes);
    if (!bytes) return bytes.error();
    auto texture = std::make_shared<Texture>();
    if (auto decoded = texture->LoadImage(*bytes); !decoded) return decoded.error();
    texture->name = path.stem().string();
    return FitIn(texture, maxSize);
}

std::shared_ptr<Texture> ImageLoader::FitIn(const std::shared_ptr<Texture>& texture, int maxSize) {
    const int width = texture->width(), height = texture->height();
    if (maxSize <= 0 || (width <= maxSize && height <= maxSize)) return texture;
    const double scale = double(maxSize) / double(std::max(width, height));
    const int fittedWidth = std::max(1, int(std::lround(width * scale)));
    const int fittedHeight = std::max(1, int(std::lround(height * scale)));

    // Box filter: each target pixel averages the source pixels whose centres fall in it, weighted
    // by alpha so that transparent pixels do not darken their neighbours.
    const std::vector<Color32> source = texture->GetPixels32();
    std::vector<Color32> fitted(size_t(fittedWidth) * size_t(fittedHeight));
    for (int y = 0; y < fittedHeight; ++y) {
        const int y0 = y * height / fittedHeight, y1 = std::max(y0 + 1, (y + 1) * height / fittedHeight);
        for (int x = 0; x < fittedWidth; ++x) {
            const int x0 = x * width / fittedWidth, x1 = std::max(x0 + 1, (x + 1) * width / fittedWidth);
            double r = 0, g = 0, b = 0, a = 0;
            int count = 0;
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    const Color32& c = source[size_t(sy) * size_t(width) + size_t(sx)];
                    r += double(c.r) * c.a;
                    g += double(c.g) * c.a;
                    b += double(c.b) * c.a;
                    a += c.a;
                    ++count;
                }
            }
            auto channel = [&](double sum) { return uint8_t(a > 0 ? std::lround(sum / a) : 0); };
            fitted[size_t(y) * size_t(fittedWidth) + size_t(x)] =
                Color32(channel(r), channel(g), channel(b), uint8_t(std::lround(a / count)));
        }
    }
    auto result = std::make_shared<Texture>(fittedWidth, fittedHeight);
    result->name = texture->name;
    if (!result->SetPixels32(fitted)) return texture;  // cannot happen: the sizes match
    result->Apply();
    return result;
}

}  // namespace Engine
