#include "engine/ui/ThumbnailCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/platform/FileIo.h"

namespace Engine {

ThumbnailCache::ThumbnailCache(int maxSize, std::size_t capacity)
    : side(std::max(1, maxSize)), capacity(std::max<std::size_t>(1, capacity)) {}

const ThumbnailCache::Entry* ThumbnailCache::Find(const std::filesystem::path& file,
                                                  std::filesystem::file_time_type modified) {
    auto it = entries.find(file.native());
    if (it == entries.end() || it->second.modified != modified) return nullptr;
    it->second.lastUse = ++clock;
    return &it->second.entry;
}

const ThumbnailCache::Entry& ThumbnailCache::Get(const std::filesystem::path& file,
                                                 std::filesystem::file_time_type modified) {
    if (const Entry* known = Find(file, modified)) return *known;
    auto loaded = Load(file, side);
    Slot& slot = entries[file.native()];
    slot.modified = modified;
    slot.entry.texture = loaded ? *loaded : nullptr;
    slot.lastUse = ++clock;
    const Entry* made = &slot.entry;
    if (entries.size() > capacity) {
        Evict();
        made = &entries.at(file.native()).entry;  // the newest is never the one to go
    }
    return *made;
}

void ThumbnailCache::Evict() {
    while (entries.size() > capacity) {
        auto oldest = std::min_element(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            return a.second.lastUse < b.second.lastUse;
        });
        entries.erase(oldest);
    }
}

DecodedImage ThumbnailCache::FitWithin(const DecodedImage& image, int maxSize) {
    const int width = image.width, height = image.height;
    if (maxSize <= 0 || width <= 0 || height <= 0 || (width <= maxSize && height <= maxSize)) return image;
    const double scale = double(maxSize) / double(std::max(width, height));
    const int fittedWidth = std::clamp(int(std::lround(width * scale)), 1, maxSize);
    const int fittedHeight = std::clamp(int(std::lround(height * scale)), 1, maxSize);

    DecodedImage fitted{fittedWidth, fittedHeight, {}, image.order};
    fitted.rgba.resize(size_t(fittedWidth) * size_t(fittedHeight) * 4);
    const uint8_t* source = image.rgba.data();
    for (int y = 0; y < fittedHeight; ++y) {
        const int y0 = int(int64_t(y) * height / fittedHeight);
        const int y1 = std::max(y0 + 1, int(int64_t(y + 1) * height / fittedHeight));
        for (int x = 0; x < fittedWidth; ++x) {
            const int x0 = int(int64_t(x) * width / fittedWidth);
            const int x1 = std::max(x0 + 1, int(int64_t(x + 1) * width / fittedWidth));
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

Result<std::shared_ptr<Texture>> ThumbnailCache::Load(const std::filesystem::path& file, int maxSize) {
    const DecodeLimits limits;
    auto bytes = ReadFile(file, limits.maxBytes);
    if (!bytes) return bytes.error();
    auto decoded = DecodeImage(*bytes, limits, RowOrder::BottomUp);
    if (!decoded) return decoded.error();
    DecodedImage fitted = FitWithin(*decoded, maxSize);
    auto texture = std::make_shared<Texture>(fitted.width, fitted.height);
    if (texture->width() != fitted.width || texture->height() != fitted.height) {
        return MakeError("preview too large");  // cannot happen after FitWithin
    }
    std::memcpy(texture->MutableData().data(), fitted.rgba.data(), fitted.rgba.size());
    texture->name = file.filename().string();
    // Small pictures (skins, capes) are drawn larger than they are: keep their pixels sharp.
    texture->filterMode = fitted.width < decoded->width ? FilterMode::Bilinear : FilterMode::Point;
    texture->Apply();
    return texture;
}

}  // namespace Engine
