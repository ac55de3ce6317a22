/*
 * Packs glyph bitmaps into one CPU-side page and remembers where each landed. Get looks a key up,
 * rasterises on a miss and passes the bitmap to Insert, which asks Place for a spot, copies the
 * pixels and widens the span of dirty rows. A failed Place sets a flag that the next BeginFrame
 * turns into a Clear.
 */
#include "engine/backend/GlyphAtlas.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace Engine {

size_t GlyphAtlas::KeyHash::operator()(const Key& key) const {
    size_t h = std::hash<const void*>()(key.font);
    h ^= (size_t(key.codePoint) * 0x9E3779B97F4A7C15ull) + (h << 6) + (h >> 2);
    h ^= (size_t(key.pixelSize) * 0xC2B2AE3D27D4EB4Full) + (h << 6) + (h >> 2);
    return h;
}

GlyphAtlas::GlyphAtlas() : page(size_t(kSize) * size_t(kSize), 0) {
    // The GL page starts undefined; the first upload sends all of it.
    MarkDirty(0, kSize);
}

const GlyphAtlas::Glyph* GlyphAtlas::Find(const Key& key) const {
    auto it = glyphs.find(key);
    return it == glyphs.end() ? nullptr : &it->second;
}

void GlyphAtlas::MarkDirty(int firstRow, int endRow) {
    // Equal ends mean nothing is dirty, and a min with them could pull in rows from 0. Otherwise
    // one span covers all changes: rows 0 to 10 and then 500 to 510 give 0 to 510.
    if (dirtyBegin == dirtyEnd) {
        dirtyBegin = firstRow;
        dirtyEnd = endRow;
    } else {
        dirtyBegin = std::min(dirtyBegin, firstRow);
        dirtyEnd = std::max(dirtyEnd, endRow);
    }
}

bool GlyphAtlas::Place(int width, int height, int& x, int& y) {
    // The lowest shelf that is tall enough without wasting much of its height.
    Shelf* best = nullptr;
    for (Shelf& shelf : shelves) {
        if (shelf.height < height || shelf.nextX + width > kSize) continue;
        // For a height of 13, shelves 13 to 30 rows high qualify; taller ones are left for taller
        // glyphs.
        if (shelf.height > height * 2 + 4) continue;
        if (!best || shelf.height < best->height) best = &shelf;
    }
    if (!best) {
        if (nextShelfY + height > kSize) return false;
        shelves.push_back({nextShelfY, height, 0});
        nextShelfY += height;
        best = &shelves.back();
    }
    x = best->nextX;
    y = best->y;
    best->nextX += width;
    return true;
}

const GlyphAtlas::Glyph* GlyphAtlas::Insert(const Key& key, const GlyphBitmap& bitmap) {
    if (const Glyph* existing = Find(key)) return existing;
    Glyph glyph;
    glyph.bearing = bitmap.bearing;
    // A bitmap larger than the page could never fit: kept as a blank rather than tried each frame.
    bool fits = bitmap.width + kPadding <= kSize && bitmap.height + kPadding <= kSize;
    if (bitmap.width > 0 && bitmap.height > 0 && fits) {
        int x = 0;
        int y = 0;
        if (!Place(bitmap.width + kPadding, bitmap.height + kPadding, x, y)) {
            // Nothing is stored under the key, so a later Get rasterises and tries again.
            overflowed = true;
            return nullptr;
        }
        glyph.x = x;
        glyph.y = y;
        glyph.width = bitmap.width;
        glyph.height = bitmap.height;
        for (int row = 0; row < bitmap.height; ++row) {
            std::memcpy(page.data() + size_t(y + row) * kSize + size_t(x),
                        bitmap.coverage.data() + size_t(row) * size_t(bitmap.width), size_t(bitmap.width));
        }
        MarkDirty(y, y + bitmap.height);
    }
    // Map elements do not move when the table grows, so this pointer holds until Clear.
    return &glyphs.emplace(key, glyph).first->second;
}

const GlyphAtlas::Glyph* GlyphAtlas::Get(const std::shared_ptr<Font>& font, char32_t codePoint, int pixelSize) {
    if (!font) return nullptr;
    Key key{font.get(), codePoint, pixelSize};
    if (const Glyph* found = Find(key)) return found;
    // One weak reference per font lets BeginFrame notice its end without keeping it alive.
    if (std::none_of(fonts.begin(), fonts.end(), [&](const auto& known) { return known.first == font.get(); })) {
        fonts.emplace_back(font.get(), font);
    }
    auto bitmap = font->Rasterize(codePoint, pixelSize);
    return Insert(key, bitmap ? *bitmap : GlyphBitmap{});
}

void GlyphAtlas::BeginFrame() {
    bool fontGone = std::any_of(fonts.begin(), fonts.end(), [](const auto& known) { return known.second.expired(); });
    if (overflowed || fontGone) Clear();
}

void GlyphAtlas::Clear() {
    glyphs.clear();
    shelves.clear();
    fonts.clear();
    nextShelfY = 0;
    overflowed = false;
    // Insert copies only the bitmap, never its padding, which is blank because the page is zeroed
    // here.
    std::fill(page.begin(), page.end(), uint8_t{0});
    // Old glyphs stay in the GL page until overwritten; send the cleared page so that nothing
    // stale sits next to the new ones.
    MarkDirty(0, kSize);
}

}  // namespace Engine
