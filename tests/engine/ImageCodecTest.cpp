/*
 * Checks the PNG and JPEG codecs against pictures whose pixels are known by formula, then against
 * input they must refuse. PNG is lossless, so its pixels are compared exactly; JPEG pixels only
 * within a tolerance. Inputs come from fixture files, from random pixels sent through the encoder
 * and back, and from small JPEGs built here with libjpeg. The failure tests cut, corrupt or
 * overstate such files, or tighten the limits, and look for a piece of the expected error text.
 * Coordinates in the formulas count from the top, as does a decoded image unless bottom-up order
 * is requested.
 */
#include "engine/gfx/ImageCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "support/Fixtures.h"

namespace Engine {
namespace {

struct Rgba {
    int r, g, b, a;
};

// Reads row y as it lies in the buffer, four bytes a pixel with no padding: in an image 4 wide,
// pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36. For a bottom-up image y = 0 is therefore the
// bottom row. The coordinates are not checked, so callers stay within width and height.
Rgba PixelAt(const DecodedImage& image, int x, int y) {
    const uint8_t* p = image.rgba.data() + (size_t(y) * size_t(image.width) + size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// 16-bit samples scale to 8 bits with rounding.
int Scale16(int v) { return (v * 255 + 32767) / 65535; }
Rgba Grey(int v, int a = 255) { return {v, v, v, a}; }

std::vector<uint8_t> RandomRgba(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    for (auto& byte : rgba) byte = uint8_t(random());
    // Byte 3 is the alpha of the first pixel and 16 bytes are four pixels, so every fourth pixel
    // becomes fully transparent while its random colour stays. An encoder that cleared the colour
    // of such pixels would fail the round trip.
    for (size_t i = 3; i < rgba.size(); i += 16) rgba[i] = 0;  // transparent, colour kept
    return rgba;
}

// A JPEG made with libjpeg, for colour spaces and modes ffmpeg does not write.
// pixel(x, y) gives the samples of image pixel (x, y), y = 0 at the top.
std::vector<uint8_t> MakeJpeg(int width, int height, J_COLOR_SPACE space, int components,
                              const std::function<std::vector<uint8_t>(int, int)>& pixel, bool progressive = false,
                              J_COLOR_SPACE stored = JCS_UNKNOWN) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates this buffer and may replace it as the data grows; buffer and size are
    // final only after jpeg_finish_compress, and freeing it falls to the caller.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    // Needs in_color_space to be set, and resets the other parameters, so the colour space,
    // quality and progression calls follow it. The scan script of the progressive mode also
    // depends on the stored colour space, which is why it comes last.
    jpeg_set_defaults(&cinfo);
    if (stored != JCS_UNKNOWN) jpeg_set_colorspace(&cinfo, stored);
    jpeg_set_quality(&cinfo, 95, TRUE);
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(size_t(width) * size_t(components));
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < width; ++x) {
            // pixel must return exactly `components` samples: fewer would leave values from
            // earlier in place, more would run into the next pixel or past the end of the row.
            const auto samples = pixel(x, int(cinfo.next_scanline));
            std::copy(samples.begin(), samples.end(), row.begin() + x * components);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    // Destroying the compressor leaves a memory destination's buffer alone, so it is freed here,
    // after the copy.
    std::free(buffer);
    return out;
}

// Lossy: compare within a tolerance.
void ExpectNear(Rgba actual, Rgba expected, int tolerance, const std::string& where) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
    // JPEG stores no alpha, so the decoder has to fill in 255 and no tolerance applies.
    EXPECT_EQ(actual.a, expected.a) << where;
}

struct FixtureCase {
    const char* file;
    int width;
    int height;
    std::function<Rgba(int, int)> pixel;  // image coordinates, y = 0 at the top
};

// The same formulas as tools/make_codec_fixtures.py.
const std::vector<FixtureCase>& PngFixtures() {
    static const int palette8Alpha[] = {0, 128, 200};
    static const std::vector<FixtureCase> cases = {
        {"orient_rgba8.png", 4, 3,
         [](int x, int y) {
             // Indexed [y][x], so it reads like the picture. The pixels all differ, so a flipped
             // or mirrored picture fails, and (1, 0) keeps its colour under alpha 0.
             static const Rgba rows[3][4] = {
                 {{255, 0, 0, 255}, {10, 20, 30, 0}, {40, 50, 60, 128}, {0, 255, 0, 255}},
                 {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}},
                 {{0, 0, 255, 255}, {100, 110, 120, 130}, {140, 150, 160, 170}, {255, 255, 255, 255}}};
             return rows[y][x];
         }},
        {"gray1.png", 5, 4, [](int x, int y) { return Grey((x + y) % 2 * 255); }},
        {"gray2.png", 5, 4, [](int x, int y) { return Grey((x + y) % 4 * 85); }},
        {"gray4.png", 5, 4, [](int x, int y) { return Grey((x + 2 * y) % 16 * 17); }},
        {"gray8.png", 5, 4, [](int x, int y) { return Grey((x * 50 + y * 10) % 256); }},
        {"gray8_trns.png", 5, 4,
         [](int x, int y) {
             const int v = (x * 50 + y * 10) % 256;
             // The transparent grey is 50, which only pixel (1, 0) has: the values run from 0 to
             // 230 and never wrap.
             return Grey(v, v == 50 ? 0 : 255);
         }},
        {"gray16.png", 5, 4, [](int x, int y) { return Grey(Scale16(x * 13000 + y * 3001 + 100)); }},
        {"grayalpha8.png", 5, 4, [](int x, int y) { return Grey(x * 60, 255 - y * 60); }},
        {"grayalpha16.png", 5, 4,
         [](int x, int y) { return Grey(Scale16(x * 16000 + y * 17), Scale16(65535 - y * 20000)); }},
        {"rgb8.png", 5, 4,
         [](int x, int y) {
             return Rgba{x * 60, y * 80, 100, 255};
         }},
        {"rgb8_trns.png", 5, 4,
         [](int x, int y) {
             return Rgba{x * 60, y * 80, 100, x == 1 && y == 0 ? 0 : 255};
         }},
        {"rgb16.png", 5, 4,
         [](int x, int y) {
             // The green of row 1 is the sample 20300: 20300 * 255 / 65535 is 78.99, which rounds
             // to 79, while plain integer division would give 78.
             return Rgba{Scale16(x * 16000 + 7), Scale16(y * 20000 + 300), Scale16(65535 - x * 1000), 255};
         }},
        {"rgba16.png", 5, 4,
         [](int x, int y) {
             return Rgba{Scale16(x * 16000 + 7), Scale16(y * 20000 + 300), Scale16(65535 - x * 1000),
                         Scale16(65535 - x * 10000 - y * 1000)};
         }},
        {"palette8_trns.png", 5, 4,
         [](int x, int y) {
             const int i = (x + y) % 6;
             // Only the first three entries have an alpha of their own, and later ones are opaque.
             // Pixel (4, 3) has index 7 % 6 = 1 and so the colour (40, 215, 30, 128).
             return Rgba{i * 40, 255 - i * 40, i * 20 + 10, i < 3 ? palette8Alpha[i] : 255};
         }},
        {"palette2_trns.png", 5, 4,
         [](int x, int y) {
             const int i = (x * y) % 4;
             // Indexes run from 0 to 3. Pixel (3, 1) has index 3, so (240, 30, 50, 255); alpha 10
             // belongs to entry 0, which fills the first row and column.
             return Rgba{i * 80, 30, 200 - i * 50, i == 0 ? 10 : 255};
         }},
        {"interlaced_rgba8.png", 7, 9,
         [](int x, int y) {
             // Red depends on x alone and green on y alone, so each pixel is unique and one put in
             // the wrong place by the interlacing passes is found.
             return Rgba{x * 30, y * 25, (x + y) * 10, 200 + x};
         }},
        {"interlaced_gray1.png", 9, 7, [](int x, int y) { return Grey((x ^ y) & 1 ? 255 : 0); }},
    };
    return cases;
}

TEST(PngDecodeTest, EveryColourTypeBecomesRgba8) {
    for (const auto& fixture : PngFixtures()) {
        const auto image = DecodePng(ReadFixture(fixture.file));
        ASSERT_TRUE(image.ok()) << fixture.file << ": " << image.error().message;
        ASSERT_EQ(image->width, fixture.width) << fixture.file;
        ASSERT_EQ(image->height, fixture.height) << fixture.file;
        ASSERT_EQ(image->rgba.size(), size_t(fixture.width * fixture.height * 4)) << fixture.file;
        EXPECT_EQ(image->order, RowOrder::TopDown);
        for (int y = 0; y < fixture.height; ++y) {
            for (int x = 0; x < fixture.width; ++x) {
                const Rgba actual = PixelAt(*image, x, y);
                const Rgba expected = fixture.pixel(x, y);
                EXPECT_TRUE(actual.r == expected.r && actual.g == expected.g && actual.b == expected.b &&
                            actual.a == expected.a)
                    << fixture.file << " at " << x << "," << y << ": got " << actual.r << " " << actual.g << " "
                    << actual.b << " " << actual.a << ", expected " << expected.r << " " << expected.g << " "
                    << expected.b << " " << expected.a;
            }
        }
    }
}

TEST(PngDecodeTest, BottomUpOrderReversesRows) {
    for (const char* file : {"orient_rgba8.png", "interlaced_rgba8.png", "gray1.png"}) {
        const std::vector<uint8_t> bytes = ReadFixture(file);
        const auto topDown = DecodePng(bytes);
        const auto bottomUp = DecodePng(bytes, {}, RowOrder::BottomUp);
        ASSERT_TRUE(topDown.ok() && bottomUp.ok()) << file;
        EXPECT_EQ(bottomUp->order, RowOrder::BottomUp);
        const size_t stride = size_t(topDown->width) * 4;
        for (int y = 0; y < topDown->height; ++y) {
            // Row y of the one image is row height - 1 - y of the other: with three rows, row 0
            // matches row 2.
            const auto* expected = topDown->rgba.data() + size_t(topDown->height - 1 - y) * stride;
            const auto* actual = bottomUp->rgba.data() + size_t(y) * stride;
            EXPECT_TRUE(std::equal(expected, expected + stride, actual)) << file << " row " << y;
        }
    }
}

TEST(PngEncodeTest, RoundTripIsBitExact) {
    for (auto [width, height] : {std::pair{22, 17}, {64, 64}, {1, 1}, {3, 200}}) {
        // The seed follows from the size, 22017 for 22x17, so each size has its own pixels and a
        // failure can be repeated.
        const std::vector<uint8_t> rgba = RandomRgba(width, height, unsigned(width * 1000 + height));
        const auto png = EncodePng(ImageView{width, height, rgba});
        ASSERT_TRUE(png.ok()) << png.error().message;
        const auto decoded = DecodePng(*png);
        ASSERT_TRUE(decoded.ok()) << decoded.error().message;
        EXPECT_EQ(decoded->width, width);
        EXPECT_EQ(decoded->height, height);
        EXPECT_TRUE(decoded->rgba == rgba) << width << "x" << height;
    }
}

TEST(PngEncodeTest, RowOrderIsHonoured) {
    const int width = 22, height = 17;
    const std::vector<uint8_t> rgba = RandomRgba(width, height, 7);
    const auto png = EncodePng(ImageView{width, height, rgba, RowOrder::BottomUp});
    ASSERT_TRUE(png.ok());
    const auto sameOrder = DecodePng(*png, {}, RowOrder::BottomUp);
    ASSERT_TRUE(sameOrder.ok());
    EXPECT_TRUE(sameOrder->rgba == rgba);
    // In the file the first row is the last one of the bottom-up buffer.
    const auto fileOrder = DecodePng(*png);
    ASSERT_TRUE(fileOrder.ok());
    const size_t stride = size_t(width) * 4;
    EXPECT_TRUE(std::equal(fileOrder->rgba.begin(), fileOrder->rgba.begin() + std::ptrdiff_t(stride),
                           rgba.end() - std::ptrdiff_t(stride)));
}

TEST(PngEncodeTest, OwnedImageEncodesLikeAView) {
    DecodedImage image{5, 3, RandomRgba(5, 3, 11)};
    const auto fromImage = EncodePng(image);
    const auto fromView = EncodePng(ImageView{5, 3, image.rgba});
    ASSERT_TRUE(fromImage.ok() && fromView.ok());
    EXPECT_EQ(*fromImage, *fromView);
}

TEST(PngEncodeTest, BadInputIsRefused) {
    const std::vector<uint8_t> four(16, 0);
    EXPECT_FALSE(EncodePng(ImageView{0, 4, {}}).ok());
    EXPECT_FALSE(EncodePng(ImageView{4, 0, {}}).ok());
    // -2 times -2 gives 4 pixels and 16 bytes, just what the buffer holds, so the signs must be
    // checked and not only the product.
    EXPECT_FALSE(EncodePng(ImageView{-2, -2, four}).ok());
    EXPECT_FALSE(EncodePng(ImageView{2, 3, four}).ok());  // 16 bytes for 24
    // Needs 12 bytes and gets 16: a buffer that is too large is refused as well.
    EXPECT_FALSE(EncodePng(ImageView{3, 1, four}).ok());
    EXPECT_TRUE(EncodePng(ImageView{2, 2, four}).ok());
}

TEST(JpegDecodeTest, FfmpegFixtures) {
    struct Case {
        const char* file;
        int width, height;
        std::function<Rgba(int, int)> pixel;
        int tolerance;
    };
    const Case cases[] = {
        {"red_8x8.jpg", 8, 8,
         [](int, int) {
             return Rgba{255, 0, 0, 255};
         },
         4},
        {"blue_12x6_444.jpg", 12, 6,
         [](int, int) {
             return Rgba{0x33, 0x66, 0x99, 255};
         },
         4},
        // Red over blue; rows next to the seam bleed through chroma subsampling, skip them.
        {"split_16x32.jpg", 16, 32,
         [](int, int y) {
             return y < 16 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255};
         },
         6},
    };
    for (const auto& c : cases) {
        const auto image = DecodeJpeg(ReadFixture(c.file));
        ASSERT_TRUE(image.ok()) << c.file << ": " << image.error().message;
        ASSERT_EQ(image->width, c.width);
        ASSERT_EQ(image->height, c.height);
        for (int y = 0; y < c.height; ++y) {
            // Height 32 singles out the split picture; its seam is at 16, so rows 12 to 19 are
            // left out.
            if (c.height == 32 && y >= 12 && y < 20) continue;
            for (int x = 0; x < c.width; ++x) {
                ExpectNear(PixelAt(*image, x, y), c.pixel(x, y), c.tolerance,
                           std::string(c.file) + " " + std::to_string(x) + "," + std::to_string(y));
            }
        }
    }
}

TEST(JpegDecodeTest, BottomUpOrderPutsTheTopRowLast) {
    const auto image = DecodeJpeg(ReadFixture("split_16x32.jpg"), {}, RowOrder::BottomUp);
    ASSERT_TRUE(image.ok());
    ExpectNear(PixelAt(*image, 0, 0), {0, 0, 255, 255}, 6, "bottom row");
    ExpectNear(PixelAt(*image, 0, 31), {255, 0, 0, 255}, 6, "top row");
}

TEST(JpegDecodeTest, GreyscaleProgressiveAndCmyk) {
    // Grows slowly, so that lossy coding stays within the tolerance, and never wraps: at (47, 39)
    // in the 48x40 picture it is 47 * 4 + 39 = 227.
    const auto ramp = [](int x, int y) { return uint8_t(x * 4 + y); };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::function<Rgba(int, int)> pixel;
    };
    const Case cases[] = {
        {"grey", MakeJpeg(48, 40, JCS_GRAYSCALE, 1, [&](int x, int y) { return std::vector<uint8_t>{ramp(x, y)}; }),
         [&](int x, int y) { return Grey(ramp(x, y)); }},
        {"progressive",
         MakeJpeg(
             48, 40, JCS_RGB, 3,
             [&](int x, int y) {
                 return std::vector<uint8_t>{ramp(x, y), 128, uint8_t(255 - ramp(x, y))};
             },
             true),
         [&](int x, int y) {
             return Rgba{ramp(x, y), 128, 255 - ramp(x, y), 255};
         }},
        // Adobe CMYK is stored inverted: 255 means no ink. Here: no ink but black at 50 %,
        // once as YCCK (libjpeg's default for CMYK) and once as plain CMYK.
        {"ycck",
         MakeJpeg(16, 16, JCS_CMYK, 4,
                  [](int, int) {
                      // Each colour is its own sample scaled by the black one: 255 * 128 / 255 =
                      // 128, hence Grey(128).
                      return std::vector<uint8_t>{255, 255, 255, 128};
                  }),
         [](int, int) { return Grey(128); }},
        {"cmyk",
         MakeJpeg(
             16, 16, JCS_CMYK, 4,
             [](int, int) {
                 // Only the second ink, magenta, is laid on in full, so green drops to 0 while red
                 // and blue stay at 255.
                 return std::vector<uint8_t>{255, 0, 255, 255};
             },
             false, JCS_CMYK),
         [](int, int) {
             return Rgba{255, 0, 255, 255};
         }},
    };
    for (const auto& c : cases) {
        const auto image = DecodeJpeg(c.bytes);
        ASSERT_TRUE(image.ok()) << c.name << ": " << image.error().message;
        for (int y = 0; y < image->height; ++y) {
            for (int x = 0; x < image->width; ++x) {
                ExpectNear(PixelAt(*image, x, y), c.pixel(x, y), 6,
                           std::string(c.name) + " " + std::to_string(x) + "," + std::to_string(y));
            }
        }
    }
}

TEST(ImageDecodeTest, SniffsTheFormat) {
    const auto png = ReadFixture("orient_rgba8.png");
    const auto jpeg = ReadFixture("red_8x8.jpg");
    EXPECT_EQ(SniffImageFormat(png), ImageFormat::Png);
    EXPECT_EQ(SniffImageFormat(jpeg), ImageFormat::Jpeg);
    // Two bytes of the JPEG signature are not enough; the third, 0xFF, is needed too.
    EXPECT_EQ(SniffImageFormat(std::vector<uint8_t>{0xFF, 0xD8}), ImageFormat::Unknown);
    EXPECT_EQ(SniffImageFormat({}), ImageFormat::Unknown);

    const auto fromPng = DecodeImage(png);
    const auto fromJpeg = DecodeImage(jpeg);
    ASSERT_TRUE(fromPng.ok() && fromJpeg.ok());
    EXPECT_EQ(fromPng->width, 4);
    EXPECT_EQ(fromJpeg->width, 8);

    EXPECT_FALSE(DecodePng(jpeg).ok());
    EXPECT_FALSE(DecodeJpeg(png).ok());
}

TEST(ImageDecodeTest, SizeChecks) {
    const DecodeLimits defaults;
    struct Case {
        int64_t width, height;
        bool ok;
    };
    // Both limits are met exactly and then passed by one: a side of 8192 is accepted and 8193 is
    // not; 8192 * 2048 and 4096 * 4096 are both 16777216 pixels, the most accepted, and 4097 *
    // 4096 is 4096 too many. The product in the last case does not fit in 32 bits, hence the
    // 64-bit fields.
    const Case cases[] = {{1, 1, true},     {8192, 2048, true}, {2048, 8192, true},     {4096, 4096, true},
                          {8193, 1, false}, {1, 8193, false},   {4097, 4096, false},    {0, 5, false},
                          {5, 0, false},    {-1, 5, false},     {100000, 100000, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(CheckPictureSize(c.width, c.height, defaults).ok(), c.ok) << c.width << "x" << c.height;
    }
    EXPECT_FALSE(CheckEncodedSize(0, defaults).ok());
    // 64u << 20 is 67108864 bytes, the largest encoded size the defaults accept; one more is
    // refused, and so is an empty input.
    EXPECT_TRUE(CheckEncodedSize(64u << 20, defaults).ok());
    EXPECT_FALSE(CheckEncodedSize((64u << 20) + 1, defaults).ok());
}

// The libpng-made file cut at `keep` bytes.
std::vector<uint8_t> Prefix(const std::vector<uint8_t>& bytes, size_t keep) {
    return {bytes.begin(), bytes.begin() + std::ptrdiff_t(std::min(keep, bytes.size()))};
}

// Offset of the first byte of a chunk's data.
size_t ChunkData(const std::vector<uint8_t>& png, const char* type) {
    // Walks the chunks after the 8-byte signature. A chunk is a 4-byte big-endian length, a 4-byte
    // type, the data and a 4-byte CRC, so the next one starts 12 + length further on: IHDR at 8
    // holds 13 bytes, and its successor begins at 33. Without a match the test is marked as failed
    // and 0 is returned.
    for (size_t at = 8; at + 8 <= png.size();) {
        const size_t length =
            size_t(png[at]) << 24 | size_t(png[at + 1]) << 16 | size_t(png[at + 2]) << 8 | size_t(png[at + 3]);
        if (std::equal(type, type + 4, png.begin() + std::ptrdiff_t(at + 4))) return at + 8;
        at += 12 + length;
    }
    ADD_FAILURE() << "no " << type << " chunk";
    return 0;
}

TEST(ImageDecodeTest, MalformedInputIsAnError) {
    const std::vector<uint8_t> png = ReadFixture("orient_rgba8.png");
    const std::vector<uint8_t> jpeg = ReadFixture("split_16x32.jpg");
    std::mt19937 random(42);
    std::vector<uint8_t> noise(4000);
    for (auto& byte : noise) byte = uint8_t(random());
    std::vector<uint8_t> garbageAfterPng = Prefix(png, 8);
    garbageAfterPng.insert(garbageAfterPng.end(), noise.begin(), noise.end());
    std::vector<uint8_t> garbageAfterJpeg = {0xFF, 0xD8, 0xFF};
    garbageAfterJpeg.insert(garbageAfterJpeg.end(), noise.begin(), noise.end());
    // 8 bytes of signature and 25 of IHDR, so the noise starts where the second chunk should.
    std::vector<uint8_t> garbageAfterIhdr = Prefix(png, 33);
    garbageAfterIhdr.insert(garbageAfterIhdr.end(), noise.begin(), noise.end());
    std::vector<uint8_t> notIhdr = png;
    // Bytes 12 to 15 hold the type of the first chunk, which no longer reads IHDR.
    notIhdr[12] = 'X';
    DecodeLimits tinyBytes;
    // The limits from here on each sit one below what the file needs: its byte count, the width of
    // 4 and the 12 pixels of a 4x3 picture, and the height of 32 for the JPEG.
    tinyBytes.maxBytes = png.size() - 1;
    DecodeLimits narrow;
    narrow.maxWidth = 3;
    DecodeLimits fewPixels;
    fewPixels.maxPixels = 11;
    DecodeLimits shortJpeg;
    shortJpeg.maxHeight = 31;
    const std::vector<uint8_t> jpegTables = [] {
        jpeg_compress_struct cinfo{};
        jpeg_error_mgr errors{};
        cinfo.err = jpeg_std_error(&errors);
        jpeg_create_compress(&cinfo);
        unsigned char* buffer = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest(&cinfo, &buffer, &size);
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        jpeg_set_defaults(&cinfo);
        // Writes a valid stream with quantization and Huffman tables only; no frame or scan
        // follows, so there is nothing to decode.
        jpeg_write_tables(&cinfo);
        std::vector<uint8_t> out(buffer, buffer + size);
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        return out;
    }();
    // Marks two cuts: idat + 10 stops inside the compressed data, idat - 8 just before the chunk's
    // own length field.
    const size_t idat = ChunkData(png, "IDAT");
    // An EOI marker halfway through the entropy-coded data of a busy picture.
    std::vector<uint8_t> markerInData = MakeJpeg(64, 64, JCS_RGB, 3, [](int x, int y) {
        return std::vector<uint8_t>{uint8_t(x * 37 + y * 11), uint8_t(x * y), uint8_t(y * 53)};
    });
    const size_t scanStart = [&] {
        for (size_t i = 2; i + 1 < markerInData.size(); ++i) {
            if (markerInData[i] == 0xFF && markerInData[i + 1] == 0xDA) return i;
        }
        ADD_FAILURE() << "no SOS marker";
        return size_t{0};
    }();
    const size_t middle = (scanStart + markerInData.size()) / 2;
    // The decoder meets FF D9, the end marker, with much of the picture still to come; it must
    // report that rather than fill the rest.
    markerInData[middle] = 0xFF;
    markerInData[middle + 1] = 0xD9;

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        DecodeLimits limits;
        const char* message;  // part of the error text
    };
    // huge_dims.png occurs twice: by default the declared size is refused, and with limits raised
    // beyond it the shortage of data has to be the error.
    const Case cases[] = {
        {"empty", {}, {}, "empty"},
        {"seven bytes", Prefix(png, 7), {}, "not a PNG or JPEG"},
        {"PNG signature only", Prefix(png, 8), {}, "truncated"},
        {"truncated IHDR", Prefix(png, 20), {}, "truncated"},
        {"IHDR without CRC", Prefix(png, 29), {}, "truncated"},
        {"first chunk not IHDR", notIhdr, {}, "IHDR"},
        {"truncated IDAT", Prefix(png, idat + 10), {}, "truncated"},
        {"IHDR only", Prefix(png, idat - 8), {}, "truncated"},
        {"bad CRC in IDAT", ReadFixture("bad_crc_idat.png"), {}, "CRC"},
        {"declared 100000x100000", ReadFixture("huge_dims.png"), {}, "too large: 100000x100000"},
        {"declared far more than the data holds", ReadFixture("huge_dims.png"),
         DecodeLimits{1u << 20, 200000, 200000, size_t(1) << 40}, "truncated"},
        {"zero width", ReadFixture("zero_width.png"), {}, "invalid picture size: 0x4"},
        {"palette without PLTE", ReadFixture("palette_no_plte.png"), {}, "corrupt PNG"},
        {"over maxBytes", png, tinyBytes, "too large"},
        {"over maxWidth", png, narrow, "too large: 4x3"},
        {"over maxPixels", png, fewPixels, "too large"},
        {"garbage after PNG signature", garbageAfterPng, {}, "corrupt PNG"},
        {"garbage after IHDR", garbageAfterIhdr, {}, "corrupt PNG"},
        {"random bytes", noise, {}, "not a PNG or JPEG"},
        {"JPEG SOI only", Prefix(jpeg, 3), {}, "truncated"},
        {"JPEG header only", Prefix(jpeg, 20), {}, "truncated"},
        {"JPEG up to the scan", Prefix(jpeg, jpeg.size() - 40), {}, "truncated"},
        {"truncated JPEG", Prefix(jpeg, jpeg.size() / 2), {}, "truncated"},
        {"JPEG with a marker inside the picture data", markerInData, {}, "truncated"},
        {"garbage after JPEG signature", garbageAfterJpeg, {}, "JPEG"},
        {"JPEG tables, no picture", jpegTables, {}, "no image"},
        {"JPEG over maxHeight", jpeg, shortJpeg, "too large: 16x32"},
    };
    for (const auto& c : cases) {
        const auto image = DecodeImage(c.bytes, c.limits);
        ASSERT_FALSE(image.ok()) << c.name;
        EXPECT_NE(image.error().message.find(c.message), std::string::npos) << c.name << ": " << image.error().message;
        // DecodePng and DecodeJpeg refuse it too.
        const ImageFormat format = SniffImageFormat(c.bytes);
        if (format == ImageFormat::Png) {
            EXPECT_FALSE(DecodePng(c.bytes, c.limits).ok()) << c.name;
        } else if (format == ImageFormat::Jpeg) {
            EXPECT_FALSE(DecodeJpeg(c.bytes, c.limits).ok()) << c.name;
        }
    }
}

TEST(ImageDecodeTest, EveryTruncationOfValidFilesFails) {
    // Two PNGs, a baseline JPEG and the same one in progressive form. Several scans build up a
    // progressive picture, so a cut can leave a complete but coarse one, which must still count as
    // truncated.
    const std::vector<std::vector<uint8_t>> files = {
        ReadFixture("interlaced_rgba8.png"), ReadFixture("palette8_trns.png"),
        MakeJpeg(40, 24, JCS_RGB, 3,
                 [](int x, int y) {
                     return std::vector<uint8_t>{uint8_t(x * 6), uint8_t(y * 9), 77};
                 }),
        MakeJpeg(
            40, 24, JCS_RGB, 3,
            [](int x, int y) {
                return std::vector<uint8_t>{uint8_t(x * 6), uint8_t(y * 9), 77};
            },
            true)};
    for (size_t f = 0; f < files.size(); ++f) {
        const auto& file = files[f];
        // The whole file must decode first, or the cuts below would fail for some other reason and
        // prove nothing.
        ASSERT_TRUE(DecodeImage(file).ok()) << f;
        // Everything before the trailer is needed: IEND for PNG, the last scan for JPEG.
        const size_t needed = SniffImageFormat(file) == ImageFormat::Png ? file.size() - 12 : file.size() - 2;
        // An IEND chunk is 12 bytes long, with no data, and the JPEG end marker 2. A file that
        // lost just that trailer is left out, since keep stays below needed.
        for (size_t keep = 0; keep < needed; ++keep) {
            EXPECT_FALSE(DecodeImage(Prefix(file, keep)).ok()) << "file " << f << " cut at " << keep;
        }
    }
}

}  // namespace
}  // namespace Engine
