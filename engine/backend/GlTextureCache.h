#pragma once
// GL copies of Textures, uploaded on first use and again whenever the texture was changed and
// applied. Entries are keyed by the Texture and hold it weakly: the GL copy of a freed texture is
// deleted at the next Sweep. Needs the GL context current for every call, destruction included.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>

#include <epoxy/gl.h>

#include "engine/gfx/Texture.h"

namespace Engine {

class GlTextureCache {
public:
    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The GL texture with the texture's current pixels and filter mode. A texture without pixels
    // reads as one transparent black pixel, as GetPixel reads it.
    GLuint Get(const std::shared_ptr<Texture>& texture);
    // Deletes the GL textures whose Texture is gone.
    void Sweep();
    size_t size() const { return entries.size(); }
    // Bytes sent by Get since the last call.
    size_t TakeUploadedBytes() { return std::exchange(uploaded, 0); }
    // Uploads since the last call that sent only a changed block (Texture::ApplyRegion).
    size_t TakeRegionUploads() { return std::exchange(regionUploads, 0); }

private:
    struct Entry {
        std::weak_ptr<Texture> ref;  // not shared: a texture's lifetime is its owners' business
        GLuint name = 0;
        uint64_t version = 0;
        int width = -1;
        int height = -1;
        FilterMode filter = FilterMode::Point;
        bool filterSet = false;
    };

    void Upload(Entry& entry, Texture& texture);

    std::unordered_map<const Texture*, Entry> entries;
    size_t uploaded = 0;
    size_t regionUploads = 0;
};

}  // namespace Engine
