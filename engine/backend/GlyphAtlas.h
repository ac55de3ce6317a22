#pragma once
// Glyph coverage bitmaps packed into one single-channel page that the UI shader samples, so that
// all the text of a frame draws from one texture. Shelf packing: glyphs go left to right along
// horizontal shelves, each as high as the glyph that opened it.
//
// The page holds glyphs of any font and pixel size. When it has no room left, Insert fails and
// full() reports it; the next BeginFrame clears the page and packing starts over, so a frame after
// an overflow repacks only what it shows. The CPU side knows nothing of GL: the renderer uploads
// the rows that changed.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/Font.h"

namespace Engine {

class GlyphAtlas {
public:
    static constexpr int kSize = 1024;
    // Empty pixels kept right of and above every glyph, so neighbours never bleed into each other.
    static constexpr int kPadding = 1;

    struct Key {
        const Font* font = nullptr;
        char32_t codePoint = 0;
        int pixelSize = 0;
        friend bool operator==(const Key&, const Key&) = default;
    };

    // Where a glyph's bitmap is in the page (pixels, row 0 at the bottom like a texture). Blanks
    // (spaces, glyphs that failed to rasterise) have no area and draw nothing.
    struct Glyph {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        glm::ivec2 bearing{0};  // from the pen to the bitmap's top-left corner, y up
        bool blank() const { return width <= 0 || height <= 0; }
    };

    GlyphAtlas();

    const Glyph* Find(const Key& key) const;
    // Packs the bitmap under key (a blank takes no room; so does a bitmap larger than the page,
    // which is kept as a blank). Null when the page has no room left.
    const Glyph* Insert(const Key& key, const GlyphBitmap& bitmap);
    // Find, or rasterise with the font and insert. A code point the font fails to rasterise is
    // kept as a blank, so it is not tried again every frame.
    const Glyph* Get(const std::shared_ptr<Font>& font, char32_t codePoint, int pixelSize);

    // Call before a frame's lookups: starts over after an overflow, or when a font it holds
    // glyphs of has been freed (its address may come back as another font).
    void BeginFrame();
    void Clear();
    // An Insert found no room since the last Clear.
    bool full() const { return overflowed; }
    size_t glyphCount() const { return glyphs.size(); }

    // kSize * kSize coverage bytes, row 0 first.
    const std::vector<uint8_t>& pixels() const { return page; }
    // Rows [first, second) changed since the last MarkUploaded; empty when first == second.
    std::pair<int, int> dirtyRows() const { return {dirtyBegin, dirtyEnd}; }
    void MarkUploaded() { dirtyBegin = dirtyEnd = 0; }

private:
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    struct Shelf {
        int y = 0;
        int height = 0;
        int nextX = 0;
    };

    void MarkDirty(int firstRow, int endRow);
    bool Place(int width, int height, int& x, int& y);

    std::vector<uint8_t> page;
    std::unordered_map<Key, Glyph, KeyHash> glyphs;
    std::vector<Shelf> shelves;
    int nextShelfY = 0;
    bool overflowed = false;
    int dirtyBegin = 0;
    int dirtyEnd = 0;
    // Fonts that have glyphs in the page, to notice one being freed.
    std::vector<std::pair<const Font*, std::weak_ptr<Font>>> fonts;
};

}  // namespace Engine
