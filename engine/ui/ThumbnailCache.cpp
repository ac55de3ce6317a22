/*
 * Turns picture files into textures and keeps them by path and modification time. Get makes a
 * missing preview on the spot, Keep accepts one from the worker, and both end in Store, which
 * stamps the slot and evicts down to the capacity. The counter raised at each hit and each store
 * orders the slots by last use. Pointers and references handed out lead into the map, so a later
 * Store or Clear can invalidate them.
 */
#include "engine/ui/ThumbnailCache.h"

#include <algorithm>
#include <utility>

#include "engine/platform/ImageLoader.h"

namespace Engine {

// A capacity of 0 would let Store evict the very entry it is about to return, hence the floor of
// 1.
ThumbnailCache::ThumbnailCache(int maxSize, std::size_t capacity)
    : side(std::max(1, maxSize)), capacity(std::max<std::size_t>(1, capacity)) {}

const ThumbnailCache::Entry* ThumbnailCache::Find(const std::filesystem::path& file,
                                                  std::filesystem::file_time_type modified) {
    auto it = entries.find(file.native());
    // A rewritten file has the same key but another time, so it is a miss; Store then overwrites
    // its slot.
    if (it == entries.end() || it->second.modified != modified) return nullptr;
    it->second.lastUse = ++clock;
    return &it->second.entry;
}

const ThumbnailCache::Entry& ThumbnailCache::Get(const std::filesystem::path& file,
                                                 std::filesystem::file_time_type modified) {
    if (const Entry* known = Find(file, modified)) return *known;
    auto loaded = Load(file, side);
    // A failure is stored too, as a null texture, so the same version of a bad file is not read
    // again while its slot lasts.
    return Store(file, modified, loaded ? *loaded : nullptr);
}

const ThumbnailCache::Entry& ThumbnailCache::Keep(const ThumbnailWorker::Made& made) {
    return Store(made.file, made.modified, ToTexture(made));
}

const ThumbnailCache::Entry& ThumbnailCache::Store(const std::filesystem::path& file,
                                                   std::filesystem::file_time_type modified,
                                                   std::shared_ptr<Texture> texture) {
    Slot& slot = entries[file.native()];
    slot.modified = modified;
    slot.entry.texture = std::move(texture);
    slot.lastUse = ++clock;
    const Entry* made = &slot.entry;
    if (entries.size() > capacity) {
        Evict();
        made = &entries.at(file.native()).entry;  // the newest is never the one to go
    }
    return *made;
}

void ThumbnailCache::Evict() {
    // Each round scans all slots: with capacity 2 and stamps 5, 9 and 7, the slot stamped 5 goes.
    while (entries.size() > capacity) {
        auto oldest = std::min_element(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            return a.second.lastUse < b.second.lastUse;
        });
        entries.erase(oldest);
    }
}

Result<std::shared_ptr<Texture>> ThumbnailCache::Load(const std::filesystem::path& file, int maxSize) {
    auto made = ThumbnailWorker::MakeFromFile(file, maxSize);
    if (!made) return made.error();
    // MakeFromFile leaves the path empty, and ToTexture takes the texture's name from it.
    made->file = file;
    return ToTexture(*made);
}

std::shared_ptr<Texture> ThumbnailCache::ToTexture(const ThumbnailWorker::Made& made) {
    if (!made.fitted) return nullptr;
    auto texture = ImageLoader::ToTexture(*made.fitted);
    texture->name = made.file.filename().string();
    // Small pictures (skins, capes) are drawn larger than they are: keep their pixels sharp.
    texture->filterMode = made.scaledDown ? FilterMode::Bilinear : FilterMode::Point;
    return texture;
}

}  // namespace Engine
