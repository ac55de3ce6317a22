/*
 * Keeps one GL texture per Texture and refreshes it on demand. Get finds or creates the entry, has
 * Upload send pixels if the entry is new or out of date, and sets the filter when it differs.
 * Upload picks the cheapest transfer that still leaves the GL copy complete, and records the
 * version sent. Both bind on the active texture unit, so callers must select the unit first and
 * bind the returned name themselves.
 */
#include "engine/backend/GlTextureCache.h"

#include <array>

namespace Engine {

GlTextureCache::~GlTextureCache() {
    for (auto& [texture, entry] : entries) glDeleteTextures(1, &entry.name);
}

// Sends the pixels in one of three ways: new storage when the size differs, the changed block
// alone when the GL copy is exactly the version the marks start from, or else the whole picture
// into existing storage. A new Entry has size -1, so its first upload always allocates.
void GlTextureCache::Upload(Entry& entry, Texture& texture) {
    static constexpr std::array<uint8_t, 4> kTransparent{0, 0, 0, 0};
    bool empty = texture.width() <= 0 || texture.height() <= 0;
    int width = empty ? 1 : texture.width();
    int height = empty ? 1 : texture.height();
    const uint8_t* pixels = empty ? kTransparent.data() : texture.data().data();
    glBindTexture(GL_TEXTURE_2D, entry.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Texture row 0 is the bottom row, which is GL's first row too: no flip.
    if (width != entry.width || height != entry.height) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        entry.width = width;
        entry.height = height;
        uploaded += size_t(width) * size_t(height) * 4;
    } else if (Texture::Region block = texture.dirtyRegion();
               !empty && !block.empty() && entry.version == texture.dirtyRegionSince()) {
        // The GL copy holds everything before the marked blocks: send only their union.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, width);
        // Four bytes per pixel: in a texture 8 wide, a block at x = 2, y = 3 starts at byte (3 * 8
        // + 2) * 4 = 104. The row length set above makes GL step by whole texture rows between the
        // block's rows.
        const uint8_t* first = pixels + (size_t(block.y) * size_t(width) + size_t(block.x)) * 4;
        glTexSubImage2D(GL_TEXTURE_2D, 0, block.x, block.y, block.width, block.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        first);
        // The row length is context state and would skew later uploads of other widths, the glyph
        // page's included.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        uploaded += size_t(block.width) * size_t(block.height) * 4;
        ++regionUploads;
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        uploaded += size_t(width) * size_t(height) * 4;
    }
    entry.version = texture.version();
    texture.ClearDirty();
}

// The texture must not be null, as it is dereferenced here; DrawBatches and DrawUi check before
// calling.
GLuint GlTextureCache::Get(const std::shared_ptr<Texture>& texture) {
    auto [it, added] = entries.try_emplace(texture.get());
    Entry& entry = it->second;
    // Compares ownership, not addresses, and works even if the stored reference has expired:
    // neither ordered before the other means the same owner.
    bool same = !added && !texture.owner_before(entry.ref) && !entry.ref.owner_before(texture);
    if (!same) {
        // New, or a new texture at the address of a freed one: start from scratch.
        if (entry.name == 0) glGenTextures(1, &entry.name);
        // Keeps the GL name but resets the rest, so storage is allocated afresh and the filter is
        // set again.
        GLuint name = entry.name;
        entry = Entry{};
        entry.name = name;
        entry.ref = texture;
        Upload(entry, *texture);
    } else if (texture->dirty() || texture->version() != entry.version) {
        Upload(entry, *texture);
    }
    // filterSet is needed because a new Entry already says Point, while GL's own default filter is
    // a different one that expects mipmaps.
    if (!entry.filterSet || entry.filter != texture->filterMode) {
        glBindTexture(GL_TEXTURE_2D, entry.name);
        GLint filter = texture->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        entry.filter = texture->filterMode;
        entry.filterSet = true;
    }
    return entry.name;
}

void GlTextureCache::Sweep() {
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.ref.expired()) {
            // The name is deleted before the erase, which destroys the entry holding it; erase
            // then returns the next valid iterator.
            glDeleteTextures(1, &it->second.name);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Engine
