/*
 * Tests a CPU-side RGBA image: pixel and block access, resizing, loading and encoding, and the
 * bookkeeping that tells an uploader what changed. Pixels sit in one byte array, four bytes each,
 * with row 0 at the bottom, while image files start with the top row, so loading and encoding flip
 * the rows. Pixel writes leave the version and dirty mark alone until Apply or ApplyRegion,
 * whereas a successful Resize or LoadImage updates both itself. Refused calls are checked against
 * a copy of the bytes taken beforehand, to show that nothing was partly written.
 */
#include "engine/gfx/Texture.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/Fixtures.h"

namespace Engine {
namespace {

// orient_rgba8.png as written by tools/make_codec_fixtures.py, top image row first.
const Color32 kOrient[3][4] = {
    {{255, 0, 0, 255}, {10, 20, 30, 0}, {40, 50, 60, 128}, {0, 255, 0, 255}},
    {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}},
    {{0, 0, 255, 255}, {100, 110, 120, 130}, {140, 150, 160, 170}, {255, 255, 255, 255}},
};

// A texture whose every pixel is different: (x, y, x + y, 200).
Texture Numbered(int width, int height) {
    Texture texture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The casts keep pixels distinct up to 256 per side; the largest texture built here is
            // 22 by 17. Alpha 200 differs from the 0 of a blank pixel, so untouched and cleared
            // areas can be told apart.
            texture.SetPixel32(x, y, {uint8_t(x), uint8_t(y), uint8_t(x + y), 200});
        }
    }
    return texture;
}

TEST(TextureTest, NewTextureIsTransparentBlack) {
    Texture texture(3, 2);
    EXPECT_EQ(texture.width(), 3);
    EXPECT_EQ(texture.height(), 2);
    EXPECT_EQ(texture.data().size(), 3u * 2u * 4u);
    for (const Color& c : texture.GetPixels()) EXPECT_EQ(c, Color::Clear());
    EXPECT_EQ(texture.filterMode, FilterMode::Point);
    EXPECT_EQ(texture.version(), 0u);
    EXPECT_FALSE(texture.dirty());
}

// The constructor can't report an error, so a negative side becomes 0 and the other side is kept.
// A 0 by 5 texture then holds no bytes. Resize and Reinitialize refuse such sizes instead.
TEST(TextureTest, ConstructorClampsSize) {
    Texture negative(-4, 5);
    EXPECT_EQ(negative.width(), 0);
    EXPECT_EQ(negative.height(), 5);
    EXPECT_TRUE(negative.data().empty());
}

TEST(TextureTest, SetPixelStoresRoundedBytes) {
    Texture texture(2, 2);
    // 0.5 * 255 is 127.5, which rounds up to 128, so reading back gives 128 / 255 and not 0.5.
    // Pixel (1, 0) takes bytes 4 to 7.
    texture.SetPixel(1, 0, Color(1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_EQ(texture.GetPixel32(1, 0), Color32(255, 128, 0, 255));
    EXPECT_EQ(texture.GetPixel(1, 0), Color(1.0f, 128 / 255.0f, 0.0f, 1.0f));
    const std::vector<uint8_t> expected = {0, 0, 0, 0, 255, 128, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(texture.data(), expected);
}

TEST(TextureTest, OutOfRangeGetClampsAndSetIsIgnored) {
    Texture texture = Numbered(4, 3);
    // Reads outside the texture take the nearest edge pixel, with x and y clamped separately: in
    // this 4 by 3 texture (4, 3) reads (3, 2), and (INT_MAX, INT_MIN) reads (3, 0).
    EXPECT_EQ(texture.GetPixel32(-5, 1), texture.GetPixel32(0, 1));
    EXPECT_EQ(texture.GetPixel32(2, -1), texture.GetPixel32(2, 0));
    EXPECT_EQ(texture.GetPixel32(4, 3), texture.GetPixel32(3, 2));
    EXPECT_EQ(texture.GetPixel32(INT_MAX, INT_MIN), texture.GetPixel32(3, 0));
    EXPECT_EQ(texture.GetPixel(100, 100), texture.GetPixel(3, 2));

    const std::vector<uint8_t> before = texture.data();
    // Writes are not clamped like reads, or a stray write would paint over the edge. The first
    // four points miss by one pixel, one on each side, and the last uses the int limits.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {INT_MIN, INT_MAX}}) {
        texture.SetPixel32(x, y, {9, 9, 9, 9});
        texture.SetPixel(x, y, Color::White());
    }
    EXPECT_EQ(texture.data(), before);

    Texture empty;
    // With no pixels there is no edge to clamp to, so the read has to give a clear colour without
    // touching the array.
    EXPECT_EQ(empty.GetPixel(0, 0), Color::Clear());
    empty.SetPixel(0, 0, Color::White());
    EXPECT_TRUE(empty.data().empty());
}

TEST(TextureTest, GetPixelsListsRowsFromTheBottomUp) {
    const Texture texture = Numbered(3, 2);
    const std::vector<Color32> colors = texture.GetPixels32();
    const std::vector<Color> floats = texture.GetPixels();
    ASSERT_EQ(colors.size(), 6u);
    ASSERT_EQ(floats.size(), 6u);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Index of (x, y) in a list of rows 3 wide: (1, 1) is 1 * 3 + 1 = 4. The raw bytes use
            // the same order, four per pixel, so that pixel starts at byte 16.
            const size_t i = size_t(y) * 3 + size_t(x);
            EXPECT_EQ(colors[i], Color32(uint8_t(x), uint8_t(y), uint8_t(x + y), 200));
            EXPECT_EQ(floats[i], Color::FromColor32(colors[i]));
            EXPECT_EQ(texture.data()[i * 4], x);
            EXPECT_EQ(texture.data()[i * 4 + 1], y);
        }
    }
}

TEST(TextureTest, SetPixelsNeedsExactSize) {
    Texture texture = Numbered(3, 2);
    const std::vector<uint8_t> before = texture.data();
    // A 3 by 2 texture needs 6 colours. None, one too few and one too many are refused, and the
    // bytes must stay as they were.
    for (size_t size : {0u, 5u, 7u}) {
        const auto result = texture.SetPixels(std::vector<Color>(size, Color::White()));
        EXPECT_FALSE(result.ok()) << size;
        EXPECT_FALSE(texture.SetPixels32(std::vector<Color32>(size)).ok()) << size;
        EXPECT_EQ(texture.data(), before);
    }

    std::vector<Color> colors(6, Color::Black());
    colors[4] = Color::Red();  // x = 1, y = 1
    ASSERT_TRUE(texture.SetPixels(colors).ok());
    EXPECT_EQ(texture.GetPixel32(1, 1), Color32(255, 0, 0, 255));
    EXPECT_EQ(texture.GetPixel32(1, 0), Color32(0, 0, 0, 255));
    EXPECT_EQ(texture.GetPixels(), colors);

    std::vector<Color32> bytes(6, Color32(1, 2, 3, 4));
    ASSERT_TRUE(texture.SetPixels32(bytes).ok());
    EXPECT_EQ(texture.GetPixels32(), bytes);
}

TEST(TextureTest, BlockAccess) {
    Texture texture = Numbered(5, 4);
    // The arguments are x, y, width and height, so this covers columns 1 to 3 of rows 2 and 3, up
    // to the top edge. The result is packed by the block's width, not the texture's.
    const auto block = texture.GetPixels(1, 2, 3, 2);
    ASSERT_TRUE(block.ok()) << block.error().message;
    ASSERT_EQ(block->size(), 6u);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            EXPECT_EQ((*block)[size_t(row * 3 + column)], texture.GetPixel(1 + column, 2 + row));
        }
    }

    std::vector<Color> colors;
    for (int i = 0; i < 4; ++i) colors.push_back(Color::FromColor32({uint8_t(10 * i), 0, 0, 255}));
    // The four reds 0, 10, 20 and 30 fill the block row by row from the bottom: two at y = 0, then
    // two at y = 1. The block touches the right edge, and the pixel left of it, (2, 0), must keep
    // its value.
    ASSERT_TRUE(texture.SetPixels(3, 0, 2, 2, colors).ok());
    EXPECT_EQ(texture.GetPixel32(3, 0), Color32(0, 0, 0, 255));
    EXPECT_EQ(texture.GetPixel32(4, 0), Color32(10, 0, 0, 255));
    EXPECT_EQ(texture.GetPixel32(3, 1), Color32(20, 0, 0, 255));
    EXPECT_EQ(texture.GetPixel32(4, 1), Color32(30, 0, 0, 255));
    EXPECT_EQ(texture.GetPixel32(2, 0), Color32(2, 0, 2, 200));

    EXPECT_TRUE(texture.GetPixels(0, 0, 5, 4).ok());
    // An empty block at the far corner is accepted: it ends exactly at the edge and covers no
    // pixel.
    EXPECT_TRUE(texture.GetPixels(5, 4, 0, 0).ok());
}

TEST(TextureTest, BlocksOutsideTheTextureAreRefused) {
    Texture texture = Numbered(5, 4);
    const std::vector<uint8_t> before = texture.data();
    struct Block {
        int x, y, w, h;
    };
    // The first five miss a single edge by one pixel, and one has a negative width. In the last
    // two, adding offset and size in int would overflow, and a wrapped negative sum could pass a
    // plain comparison with the edge.
    const Block bad[] = {{-1, 0, 2, 2},
                         {0, -1, 2, 2},
                         {4, 0, 2, 1},
                         {0, 3, 1, 2},
                         {0, 0, 6, 1},
                         {0, 0, -1, 1},
                         {INT_MAX, 0, INT_MAX, 1},
                         {1, 1, 1, INT_MAX}};
    for (const Block& b : bad) {
        EXPECT_FALSE(texture.GetPixels(b.x, b.y, b.w, b.h).ok()) << b.x << "," << b.y;
        // Passes the matching number of colours where the block is small, so that the refusal must
        // come from its position: {4, 0, 2, 1} gets 2 colours. Negative or huge sizes get 1, which
        // avoids overflow in the product and an enormous vector.
        const size_t count = b.w > 0 && b.h > 0 && b.w <= 6 && b.h <= 6 ? size_t(b.w * b.h) : 1;
        EXPECT_FALSE(texture.SetPixels(b.x, b.y, b.w, b.h, std::vector<Color>(count)).ok());
    }
    // Inside, but the wrong number of colours.
    EXPECT_FALSE(texture.SetPixels(0, 0, 2, 2, std::vector<Color>(3)).ok());
    EXPECT_EQ(texture.data(), before);
}

TEST(TextureTest, ApplyBumpsVersionAndMarksDirty) {
    Texture texture(2, 2);
    texture.SetPixel(0, 0, Color::White());
    EXPECT_EQ(texture.version(), 0u);
    EXPECT_FALSE(texture.dirty());
    texture.Apply();
    EXPECT_EQ(texture.version(), 1u);
    EXPECT_TRUE(texture.dirty());
    // Clearing the mark leaves the version alone, so the next Apply goes from 1 to 2. A reader
    // that remembers a version can still notice the change.
    texture.ClearDirty();
    EXPECT_FALSE(texture.dirty());
    texture.Apply();
    EXPECT_EQ(texture.version(), 2u);
    EXPECT_TRUE(texture.dirty());
}

TEST(TextureTest, ResizeKeepsOverlapFromTheOrigin) {
    Texture texture = Numbered(4, 3);
    ASSERT_TRUE(texture.Resize(2, 5).ok());
    EXPECT_EQ(texture.width(), 2);
    EXPECT_EQ(texture.height(), 5);
    EXPECT_EQ(texture.data().size(), 2u * 5u * 4u);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 2; ++x) {
            // Going from 4 by 3 to 2 by 5 keeps columns 0 and 1 of rows 0 to 2 and adds blank rows
            // 3 and 4. A row shrinks from 16 to 8 bytes, so copying the array as one piece would
            // mix up the rows.
            const Color32 expected = y < 3 ? Color32(uint8_t(x), uint8_t(y), uint8_t(x + y), 200) : Color32();
            EXPECT_EQ(texture.GetPixel32(x, y), expected) << x << "," << y;
        }
    }
    EXPECT_EQ(texture.version(), 1u);
    EXPECT_TRUE(texture.dirty());
}

TEST(TextureTest, ReinitializeClears) {
    Texture texture = Numbered(4, 3);
    ASSERT_TRUE(texture.Reinitialize(6, 1).ok());
    EXPECT_EQ(texture.width(), 6);
    EXPECT_EQ(texture.height(), 1);
    // 6 * 1 * 4 = 24 zero bytes: unlike Resize, nothing of the old picture is kept. A size of 0 by
    // 0 is valid and leaves no bytes.
    EXPECT_EQ(texture.data(), std::vector<uint8_t>(24, 0));
    ASSERT_TRUE(texture.Reinitialize(0, 0).ok());
    EXPECT_TRUE(texture.data().empty());
}

TEST(TextureTest, InvalidSizesAreRefused) {
    Texture texture = Numbered(4, 3);
    const std::vector<uint8_t> before = texture.data();
    // A side is checked by itself, not just the area: kMaxSize + 1 by 1 is refused although it has
    // few pixels.
    for (auto [w, h] : {std::pair{-1, 3}, {3, -1}, {Texture::kMaxSize + 1, 1}, {1, INT_MAX}}) {
        EXPECT_FALSE(texture.Resize(w, h).ok());
        EXPECT_FALSE(texture.Reinitialize(w, h).ok());
    }
    EXPECT_EQ(texture.width(), 4);
    EXPECT_EQ(texture.height(), 3);
    EXPECT_EQ(texture.data(), before);
    EXPECT_EQ(texture.version(), 0u);
}

TEST(TextureTest, CopiesAreIndependent) {
    Texture original = Numbered(2, 2);
    original.name = "cape";
    Texture copy = original;
    copy.SetPixel32(0, 0, {7, 7, 7, 7});
    copy.name = "elytra";
    EXPECT_EQ(original.GetPixel32(0, 0), Color32(0, 0, 0, 200));
    EXPECT_EQ(copy.GetPixel32(0, 0), Color32(7, 7, 7, 7));
    EXPECT_EQ(original.name, "cape");
}

TEST(TextureTest, MutableDataWritesPixels) {
    Texture texture(2, 1);
    std::span<uint8_t> bytes = texture.MutableData();
    ASSERT_EQ(bytes.size(), 8u);
    // Bytes 4 and 7 are the red and alpha of pixel (1, 0), so the span must refer to the texture's
    // own storage and not to a copy.
    bytes[4] = 50;
    bytes[7] = 60;
    EXPECT_EQ(texture.GetPixel32(1, 0), Color32(50, 0, 0, 60));
}

TEST(TextureTest, LoadImageTurnsTheTopImageRowIntoTheLastTextureRow) {
    Texture texture(1, 1);
    const auto loaded = texture.LoadImage(ReadFixture("orient_rgba8.png"));
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    ASSERT_EQ(texture.width(), 4);
    ASSERT_EQ(texture.height(), 3);
    const int h = texture.height();
    EXPECT_EQ(texture.GetPixel32(0, h - 1), Color32(255, 0, 0, 255));  // top-left of the file
    EXPECT_EQ(texture.GetPixel32(3, h - 1), Color32(0, 255, 0, 255));  // top-right
    EXPECT_EQ(texture.GetPixel32(0, 0), Color32(0, 0, 255, 255));      // bottom-left
    EXPECT_EQ(texture.GetPixel32(3, 0), Color32(255, 255, 255, 255));  // bottom-right
    EXPECT_EQ(texture.GetPixel(0, h - 1), Color::Red());

    const std::vector<Color32> colors = texture.GetPixels32();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Texture row y is image row h - 1 - y: with h = 3, row 0 matches the last line of
            // kOrient and row 2 the first.
            EXPECT_EQ(colors[size_t(y * 4 + x)], kOrient[h - 1 - y][x]) << x << "," << y;
        }
    }
    EXPECT_EQ(texture.version(), 1u);
    EXPECT_TRUE(texture.dirty());
}

TEST(TextureTest, LoadImageReadsJpegTheSameWayUp) {
    Texture texture;
    texture.name = "preview";
    const auto loaded = texture.LoadImage(ReadFixture("split_16x32.jpg"));  // red over blue
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    ASSERT_EQ(texture.width(), 16);
    ASSERT_EQ(texture.height(), 32);
    // JPEG is lossy, so the colours are checked against limits and not for equality. The format
    // has no alpha, which is why 255 is expected.
    const Color32 top = texture.GetPixel32(0, 31);
    const Color32 bottom = texture.GetPixel32(0, 0);
    EXPECT_GT(top.r, 240);
    EXPECT_LT(top.b, 16);
    EXPECT_LT(bottom.r, 16);
    EXPECT_GT(bottom.b, 240);
    EXPECT_EQ(top.a, 255);
    EXPECT_EQ(texture.name, "preview");
}

TEST(TextureTest, FailedLoadLeavesTextureUnchanged) {
    Texture texture = Numbered(3, 2);
    texture.name = "kept";
    const std::vector<uint8_t> before = texture.data();
    const std::vector<uint8_t> truncated = [] {
        std::vector<uint8_t> bytes = ReadFixture("orient_rgba8.png");
        // Cutting off the end leaves a valid start, so the failure comes after decoding has begun,
        // unlike the empty and three-byte inputs.
        bytes.resize(bytes.size() - 30);
        return bytes;
    }();
    const std::vector<std::vector<uint8_t>> inputs = {
        {}, {1, 2, 3}, truncated, ReadFixture("bad_crc_idat.png"), ReadFixture("huge_dims.png")};
    for (const auto& input : inputs) {
        EXPECT_FALSE(texture.LoadImage(input).ok()) << input.size();
        EXPECT_EQ(texture.width(), 3);
        EXPECT_EQ(texture.height(), 2);
        EXPECT_EQ(texture.data(), before);
        EXPECT_EQ(texture.version(), 0u);
        EXPECT_EQ(texture.name, "kept");
    }
    DecodeLimits narrow;
    // The fixture is 4 pixels wide and loads under the default limits, so a maximum width of 3 is
    // what makes this call fail.
    narrow.maxWidth = 3;
    EXPECT_FALSE(texture.LoadImage(ReadFixture("orient_rgba8.png"), narrow).ok());
    EXPECT_EQ(texture.data(), before);
}

TEST(TextureTest, EncodeToPngRoundTrips) {
    Texture texture = Numbered(22, 17);
    // Row 16 is the top row of this 17-row texture. Its colour must survive although alpha is 0,
    // so the encoder may neither clear nor premultiply transparent pixels.
    texture.SetPixel32(5, 16, {200, 100, 50, 0});  // transparent but coloured
    const auto png = texture.EncodeToPNG();
    ASSERT_TRUE(png.ok()) << png.error().message;

    Texture loaded;
    ASSERT_TRUE(loaded.LoadImage(*png).ok());
    EXPECT_EQ(loaded.width(), 22);
    EXPECT_EQ(loaded.height(), 17);
    EXPECT_EQ(loaded.data(), texture.data());

    // In the file the last texture row comes first.
    const auto image = DecodePng(*png);
    ASSERT_TRUE(image.ok());
    // The decoded image is top row first, so column 5 of its first row starts at byte 20 and
    // matches texture pixel (5, 16).
    EXPECT_EQ(image->rgba[5 * 4], 200);
    EXPECT_EQ(image->rgba[5 * 4 + 3], 0);
}

TEST(TextureTest, EmptyTextureCannotBeEncoded) { EXPECT_FALSE(Texture().EncodeToPNG().ok()); }

TEST(TextureTest, ApplyRegionMarksTheUnionOfTheBlocksSinceTheLastUpload) {
    Texture texture(8, 8);
    texture.ClearDirty();
    const uint64_t since = texture.dirtyRegionSince();
    // Regions are x, y, width and height. The first block spans x 2 to 3 and y 3 to 4, the second
    // x 5 to 7 and y 1 to 2. The smallest rectangle around both is {2, 1, 5, 3}, which also takes
    // in unmarked pixels between them.
    texture.ApplyRegion(2, 3, 1, 1);
    texture.ApplyRegion(5, 1, 2, 1);
    EXPECT_TRUE(texture.dirty());
    EXPECT_EQ(texture.dirtyRegion(), (Texture::Region{2, 1, 5, 3}));
    EXPECT_EQ(texture.dirtyRegionSince(), since);
    // Clipped to the picture; a block wholly outside marks nothing.
    texture.ApplyRegion(7, 7, 4, 4);
    // The block is cut to the single pixel (7, 7), which stretches the union to x 8 and y 8 and
    // gives {2, 1, 6, 7}.
    EXPECT_EQ(texture.dirtyRegion(), (Texture::Region{2, 1, 6, 7}));
    uint64_t version = texture.version();
    texture.ApplyRegion(9, 0, 1, 1);
    EXPECT_EQ(texture.version(), version);
    // The upload clears the marks and moves the base to the uploaded version.
    texture.ClearDirty();
    EXPECT_TRUE(texture.dirtyRegion().empty());
    EXPECT_EQ(texture.dirtyRegionSince(), texture.version());
    // Apply carries no block, so it has to mark the whole picture.
    texture.Apply();
    EXPECT_EQ(texture.dirtyRegion(), (Texture::Region{0, 0, 8, 8}));
}

}  // namespace
}  // namespace Engine
