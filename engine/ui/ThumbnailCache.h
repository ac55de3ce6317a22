#pragma once
// Small previews of picture files for a browser. A file is read with a size cap and decoded with
// the picture limits for outside input (DecodeLimits' defaults), then scaled down to fit a square,
// so a damaged or hostile file only ever gives "no preview". Previews are kept per path and
// modification time (a file rewritten since gets a new one), up to a number of entries; beyond it
// the least recently asked for goes.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Result.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/ThumbnailWorker.h"

namespace Engine {

class ThumbnailCache {
public:
    static constexpr int kDefaultSize = 96;
    static constexpr std::size_t kDefaultCapacity = 512;

    struct Entry {
        std::shared_ptr<Texture> texture;  // null: the file gave no picture
    };

    explicit ThumbnailCache(int maxSize = kDefaultSize, std::size_t capacity = kDefaultCapacity);

    int maxSize() const { return side; }
    std::size_t size() const { return entries.size(); }

    // The preview made for this version of the file, or null when none was made yet.
    const Entry* Find(const std::filesystem::path& file, std::filesystem::file_time_type modified);
    // Makes the preview now (reading and decoding the file) unless it is there already.
    const Entry& Get(const std::filesystem::path& file, std::filesystem::file_time_type modified);
    void Clear() { entries.clear(); }
    // Keeps a preview the worker made (its texture is created here, on the caller's thread).
    const Entry& Keep(const ThumbnailWorker::Made& made);

    // Reads, decodes and fits a file (ImageLoader::FitWithin). A picture scaled down is drawn bilinear-filtered; one
    // small enough to keep its size is drawn with sharp (point-filtered) pixels.
    static Result<std::shared_ptr<Texture>> Load(const std::filesystem::path& file, int maxSize);
    static std::shared_ptr<Texture> ToTexture(const ThumbnailWorker::Made& made);

private:
    struct Slot {
        std::filesystem::file_time_type modified;
        Entry entry;
        std::uint64_t lastUse = 0;
    };

    void Evict();
    const Entry& Store(const std::filesystem::path& file, std::filesystem::file_time_type modified,
                       std::shared_ptr<Texture> texture);

    int side;
    std::size_t capacity;
    std::unordered_map<std::string, Slot> entries;
    std::uint64_t clock = 0;
};

}  // namespace Engine
