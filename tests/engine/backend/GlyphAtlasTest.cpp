/*
 * Checks how the glyph atlas packs bitmaps into one square picture, finds them again by key and
 * starts over when full. Most tests insert made-up bitmaps under made-up keys, so sizes and
 * contents are exact; the last one goes through Get with a real font. Upload tracking is followed
 * through MarkUploaded and dirtyRows. BeginFrame is the point where the atlas lets go of entries,
 * either because it filled up or because a font is gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/backend/GlyphAtlas.h"
#include "engine/ui/FontLibrary.h"

namespace Engine {
namespace {

// A bitmap whose every byte tells which glyph and which pixel it is.
GlyphBitmap Pattern(int width, int height, int seed) {
    GlyphBitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.bearing = {seed % 3, height};
    bitmap.coverage.resize(size_t(width) * size_t(height));
    // Values run from 1 to 255 and skip 0, so a glyph's pixel cannot pass for an empty one. With
    // seed 2 the first byte is 1 + 62 = 63 and the next is 64.
    for (size_t i = 0; i < bitmap.coverage.size(); ++i) bitmap.coverage[i] = uint8_t(1 + (seed * 31 + i) % 255);
    return bitmap;
}

// The address serves as an identity and no Font lives there, so these keys suit Insert and Find,
// while Get needs a real font. Sizes vary with n: KeyOf(1) has pixel size 13.
GlyphAtlas::Key KeyOf(int n) { return {reinterpret_cast<const Font*>(0x1000), char32_t(n), 12 + n % 5}; }

TEST(GlyphAtlas, DistinctGlyphsGetSeparateRegionsHoldingTheirBitmaps) {
    GlyphAtlas atlas;
    struct Placed {
        GlyphAtlas::Glyph glyph;
        GlyphBitmap bitmap;
    };
    std::vector<Placed> placed;
    for (int n = 0; n < 300; ++n) {
        // Widths from 2 to 38 and heights from 3 to 43 in mixed order, so the packing has to cope
        // with uneven neighbours.
        GlyphBitmap bitmap = Pattern(2 + (n * 7) % 37, 3 + (n * 11) % 41, n);
        const GlyphAtlas::Glyph* glyph = atlas.Insert(KeyOf(n), bitmap);
        ASSERT_NE(glyph, nullptr) << n;
        EXPECT_EQ(glyph->width, bitmap.width);
        EXPECT_EQ(glyph->height, bitmap.height);
        EXPECT_EQ(glyph->bearing, bitmap.bearing);
        // Copies the glyph, so the later checks do not depend on the returned pointer outliving
        // further inserts.
        placed.push_back({*glyph, bitmap});
    }
    EXPECT_FALSE(atlas.full());
    EXPECT_EQ(atlas.glyphCount(), placed.size());
    for (size_t i = 0; i < placed.size(); ++i) {
        const auto& a = placed[i].glyph;
        EXPECT_GE(a.x, 0);
        EXPECT_GE(a.y, 0);
        EXPECT_LE(a.x + a.width, GlyphAtlas::kSize);
        EXPECT_LE(a.y + a.height, GlyphAtlas::kSize);
        for (size_t j = i + 1; j < placed.size(); ++j) {
            const auto& b = placed[j].glyph;
            // Two rectangles are apart if one ends where the other begins, or earlier, on at least
            // one axis. Touching edges count as apart.
            bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << "glyphs " << i << " and " << j << " overlap";
        }
        // Bottom row first, like the bitmap.
        for (int row = 0; row < a.height; ++row) {
            for (int x = 0; x < a.width; ++x) {
                uint8_t stored = atlas.pixels()[size_t(a.y + row) * GlyphAtlas::kSize + size_t(a.x + x)];
                ASSERT_EQ(stored, placed[i].bitmap.coverage[size_t(row) * size_t(a.width) + size_t(x)]);
            }
        }
    }
}

TEST(GlyphAtlas, TheSameKeyReusesItsRegion) {
    GlyphAtlas atlas;
    const GlyphAtlas::Glyph* first = atlas.Insert(KeyOf(1), Pattern(10, 12, 1));
    ASSERT_NE(first, nullptr);
    // A copy, because comparing through the pointer would compare the entry with itself if Insert
    // had changed it.
    GlyphAtlas::Glyph copy = *first;
    // Empties the range of dirty rows, so any rows reported afterwards come from the next insert.
    atlas.MarkUploaded();
    // A larger bitmap on purpose: if the width is still 10, the second bitmap was ignored.
    const GlyphAtlas::Glyph* again = atlas.Insert(KeyOf(1), Pattern(30, 30, 2));
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->width, copy.width);
    EXPECT_EQ(atlas.Find(KeyOf(1)), first);
    EXPECT_EQ(atlas.glyphCount(), 1u);
    EXPECT_EQ(atlas.dirtyRows().first, atlas.dirtyRows().second) << "nothing new to upload";

    // The same code point at another size or in another font is another glyph.
    GlyphAtlas::Key otherSize = KeyOf(1);
    otherSize.pixelSize += 1;
    EXPECT_EQ(atlas.Find(otherSize), nullptr);
    const GlyphAtlas::Glyph* second = atlas.Insert(otherSize, Pattern(10, 12, 3));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->x, copy.x);
    auto [begin, end] = atlas.dirtyRows();
    EXPECT_LE(begin, second->y);
    EXPECT_GE(end, second->y + second->height);
}

TEST(GlyphAtlas, OverflowReportsFullAndTheNextFrameStartsOver) {
    GlyphAtlas atlas;
    // Doubles as the key of the next glyph, so each insert asks for new room.
    int fitted = 0;
    while (atlas.Insert(KeyOf(fitted), Pattern(100, 100, fitted))) ++fitted;
    EXPECT_TRUE(atlas.full());
    // Each glyph takes its 100 pixels plus the padding in both directions, and a remainder too
    // narrow for another one is left over.
    int perSide = GlyphAtlas::kSize / (100 + GlyphAtlas::kPadding);
    EXPECT_EQ(fitted, perSide * perSide);
    // Blanks need no room, so they still go in.
    GlyphBitmap blank;
    ASSERT_NE(atlas.Insert(KeyOf(-1), blank), nullptr);
    EXPECT_TRUE(atlas.Find(KeyOf(-1))->blank());

    // The atlas is full, so this clears it; glyphs handed out earlier must be looked up again.
    atlas.BeginFrame();
    EXPECT_FALSE(atlas.full());
    EXPECT_EQ(atlas.glyphCount(), 0u);
    EXPECT_EQ(atlas.Find(KeyOf(0)), nullptr);
    EXPECT_NE(atlas.Insert(KeyOf(0), Pattern(100, 100, 0)), nullptr);
    atlas.BeginFrame();  // not full: keeps what it has
    EXPECT_NE(atlas.Find(KeyOf(0)), nullptr);
}

TEST(GlyphAtlas, RasterisesFromTheFontAndForgetsFreedFonts) {
    auto path = FontLibrary::DefaultSource().systemFile;
    auto loaded = Font::Load(path);
    ASSERT_TRUE(loaded) << loaded.error().message << " (scripts/setup installs fonts-dejavu-core)";
    std::shared_ptr<Font> font = std::move(*loaded);  // the only owner

    GlyphAtlas atlas;
    const GlyphAtlas::Glyph* letter = atlas.Get(font, U'A', 32);
    ASSERT_NE(letter, nullptr);
    EXPECT_FALSE(letter->blank());
    auto bitmap = font->Rasterize(U'A', 32);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(letter->width, bitmap->width);
    EXPECT_EQ(letter->bearing, bitmap->bearing);
    // The same pointer shows that the second request was answered from the atlas.
    EXPECT_EQ(atlas.Get(font, U'A', 32), letter);
    const GlyphAtlas::Glyph* space = atlas.Get(font, U' ', 32);
    ASSERT_NE(space, nullptr);
    // A space has no pixels but is still an entry, which is why the count below is 2.
    EXPECT_TRUE(space->blank());

    atlas.BeginFrame();
    EXPECT_EQ(atlas.glyphCount(), 2u);
    // Frees the font, as the atlas must not keep it alive. The entries go at the next BeginFrame,
    // after which letter and space may no longer be used.
    font.reset();
    atlas.BeginFrame();
    EXPECT_EQ(atlas.glyphCount(), 0u);
}

}  // namespace
}  // namespace Engine
