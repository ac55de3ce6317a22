#include "engine/ui/ThumbnailCache.h"

#include <algorithm>
#include <utility>

#include "engine/platform/ImageLoader.h"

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

Result<std::shared_ptr<Texture>> ThumbnailCache::Load(const std::filesystem::path& file, int maxSize) {
    auto decoded = ImageLoader::Decode(file, DecodeLimits().maxBytes);
    if (!decoded) return decoded.error();
    DecodedImage fitted = ImageLoader::FitWithin(*decoded, maxSize);
    auto texture = ImageLoader::ToTexture(fitted);
    texture->name = file.filename().string();
    // Small pictures (skins, capes) are drawn larger than they are: keep their pixels sharp.
    texture->filterMode = fitted.width < decoded->width ? FilterMode::Bilinear : FilterMode::Point;
    return texture;
}

}  // namespace Engine
