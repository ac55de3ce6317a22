// Metadata costs a decode nothing: PNG text, profile and private chunks are skipped unread, JPEG
// comments and application segments likewise, whatever they claim to hold. The PNG files are
// written here chunk by chunk, with real CRCs, so nothing but zlib stands between the test and
// the bytes libpng sees.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <jpeglib.h>

#include "engine/gfx/ImageCodec.h"

namespace Engine {
namespace {

using Bytes = std::vector<uint8_t>;

void AppendBigEndian32(Bytes& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

void AppendChunk(Bytes& png, std::string_view type, const Bytes& data) {
    AppendBigEndian32(png, uint32_t(data.size()));
    const size_t typeAt = png.size();
    png.insert(png.end(), type.begin(), type.end());
    png.insert(png.end(), data.begin(), data.end());
    AppendBigEndian32(png, uint32_t(crc32(0, png.data() + typeAt, uInt(4 + data.size()))));
}

Bytes Deflate(const Bytes& raw) {
    uLongf size = compressBound(uLong(raw.size()));
    Bytes out(size);
    EXPECT_EQ(compress2(out.data(), &size, raw.data(), uLong(raw.size()), Z_BEST_COMPRESSION), Z_OK);
    out.resize(size);
    return out;
}

Bytes Text(std::string_view text) { return {text.begin(), text.end()}; }

// keyword, NUL, compression method 0, then the deflated text.
Bytes Ztxt(const Bytes& deflatedText) {
    Bytes data = Text("Comment");
    data.push_back(0);
    data.push_back(0);
    data.insert(data.end(), deflatedText.begin(), deflatedText.end());
    return data;
}

// keyword, NUL, compressed, method 0, empty language tag and translated keyword, the text.
Bytes CompressedItxt(const Bytes& deflatedText) {
    Bytes data = Text("XML:com.adobe.xmp");
    data.insert(data.end(), {0, 1, 0, 0, 0});
    data.insert(data.end(), deflatedText.begin(), deflatedText.end());
    return data;
}

// What inflates to `inflated` bytes of text from about a thousandth of that.
Bytes DeflatedText(size_t inflated) { return Deflate(Bytes(inflated, 'A')); }

uint8_t Sample(int x, int y, int channel) { return uint8_t(x * 11 + y * 7 + channel * 60); }

// An 8-bit RGBA picture with `metadata` between IHDR and IDAT.
Bytes RgbaPng(int width, int height, const Bytes& metadata) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    AppendBigEndian32(header, uint32_t(width));
    AppendBigEndian32(header, uint32_t(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});
    AppendChunk(png, "IHDR", header);
    png.insert(png.end(), metadata.begin(), metadata.end());
    Bytes raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 4; ++c) raw.push_back(Sample(x, y, c));
        }
    }
    AppendChunk(png, "IDAT", Deflate(raw));
    AppendChunk(png, "IEND", {});
    return png;
}

void ExpectRgbaPixels(const DecodedImage& image, int width, int height) {
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);
    ASSERT_EQ(image.rgba.size(), size_t(width) * size_t(height) * 4);
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 4; ++c) {
                if (image.rgba[(size_t(y) * size_t(width) + size_t(x)) * 4 + size_t(c)] != Sample(x, y, c)) ++wrong;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

// A 22x17 cape face behind 100 zTXt chunks of 8 KiB, each inflating to just under libpng's own
// chunk limit: about 800 MiB of text in an 800 KiB file.
Bytes CompressedTextBomb() {
    const Bytes chunk = [] {
        Bytes one;
        AppendChunk(one, "zTXt", Ztxt(DeflatedText((size_t{8} << 20) - 4096)));
        return one;
    }();
    Bytes metadata;
    for (int i = 0; i < 100; ++i) metadata.insert(metadata.end(), chunk.begin(), chunk.end());
    return RgbaPng(22, 17, metadata);
}

TEST(PngMetadataTest, CompressedTextIsNeverInflated) {
    const Bytes bomb = CompressedTextBomb();
    ASSERT_LT(bomb.size(), size_t{1} << 20);

    const auto image = DecodePng(bomb);
    ASSERT_TRUE(image.ok()) << image.error().message;
    ExpectRgbaPixels(*image, 22, 17);

    // One of those texts inflated would take 8 MiB; a 22x17 picture needs a few KiB besides
    // zlib's window, so this budget leaves no room for any text at all.
    DecodeLimits tight;
    tight.maxPngWorkingBytes = 128u << 10;
    const auto again = DecodePng(bomb, tight);
    ASSERT_TRUE(again.ok()) << again.error().message;
    ExpectRgbaPixels(*again, 22, 17);
}

TEST(PngMetadataTest, EveryKindOfMetadataIsSkipped) {
    const Bytes text = DeflatedText(size_t{4} << 20);
    Bytes metadata;
    AppendChunk(metadata, "iTXt", CompressedItxt(text));
    AppendChunk(metadata, "tEXt", Bytes(size_t{1} << 20, 'B'));  // raw: the chunk itself is 1 MiB
    AppendChunk(metadata, "zTXt", Ztxt(text));
    AppendChunk(metadata, "iCCP", Ztxt(text));                    // a "profile" of 4 MiB of text
    AppendChunk(metadata, "prVt", Bytes(size_t{1} << 20, 0x5A));  // private, ancillary, safe to copy
    AppendChunk(metadata, "gAMA", {0, 0, 0xB1, 0x8F});
    for (int i = 0; i < 2000; ++i) AppendChunk(metadata, "tEXt", Text(std::string("Key") + '\0' + "value"));

    DecodeLimits tight;
    tight.maxPngWorkingBytes = 128u << 10;
    const auto image = DecodePng(RgbaPng(22, 17, metadata), tight);
    ASSERT_TRUE(image.ok()) << image.error().message;
    ExpectRgbaPixels(*image, 22, 17);
}

TEST(PngMetadataTest, TransparencyStillComesThroughTheMetadata) {
    // A two-colour palette picture, tRNS between text chunks: the one ancillary chunk we read.
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    AppendChunk(png, "IHDR", {0, 0, 0, 4, 0, 0, 0, 2, 8, 3, 0, 0, 0});
    const Bytes text = DeflatedText(size_t{2} << 20);
    AppendChunk(png, "zTXt", Ztxt(text));
    AppendChunk(png, "PLTE", {255, 0, 0, 0, 0, 255});
    AppendChunk(png, "zTXt", Ztxt(text));
    AppendChunk(png, "tRNS", {0});
    AppendChunk(png, "zTXt", Ztxt(text));
    AppendChunk(png, "IDAT", Deflate({0, 0, 1, 0, 1, 0, 1, 0, 1, 1}));  // each row: no filter, 4 indices
    AppendChunk(png, "IEND", {});

    DecodeLimits tight;
    tight.maxPngWorkingBytes = 128u << 10;
    const auto image = DecodePng(png, tight);
    ASSERT_TRUE(image.ok()) << image.error().message;
    const Bytes expected = {255, 0, 0, 0, 0, 0, 255, 255, 255, 0, 0, 0, 0, 0, 255, 255,
                            0, 0, 255, 255, 255, 0, 0, 0, 0, 0, 255, 255, 0, 0, 255, 255};
    EXPECT_EQ(image->rgba, expected);
}

TEST(PngMetadataTest, DecoderMemoryIsBudgeted) {
    const Bytes png = RgbaPng(22, 17, {});
    // zlib's state and window alone are over 40 KiB.
    DecodeLimits starved;
    starved.maxPngWorkingBytes = 16u << 10;
    const auto refused = DecodePng(png, starved);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().message.find("decoder memory"), std::string::npos) << refused.error().message;
    EXPECT_FALSE(DecodeImage(png, starved).ok());

    // Nothing at all: libpng cannot even make its state.
    DecodeLimits none;
    none.maxPngWorkingBytes = 0;
    const auto nothing = DecodePng(png, none);
    ASSERT_FALSE(nothing.ok());
    EXPECT_NE(nothing.error().message.find("decoder memory"), std::string::npos) << nothing.error().message;

    // The widest picture allowed, 16-bit and interlaced (libpng's largest row buffers), fits
    // the default budget with room to spare.
    constexpr int kWidth = 8192;
    Bytes wide = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    AppendBigEndian32(header, kWidth);
    AppendBigEndian32(header, 2);
    header.insert(header.end(), {16, 6, 0, 0, 1});
    AppendChunk(wide, "IHDR", header);
    // Adam7 passes of a 8192x2 picture: rows 0 in passes 1, 2, 4, 6 and row 1 in pass 7.
    Bytes raw;
    for (const size_t columns : {size_t{1024}, size_t{1024}, size_t{2048}, size_t{4096}, size_t{8192}}) {
        raw.push_back(0);
        raw.insert(raw.end(), columns * 8, 0x80);
    }
    AppendChunk(wide, "IDAT", Deflate(raw));
    AppendChunk(wide, "IEND", {});
    DecodeLimits half;
    half.maxPngWorkingBytes = DecodeLimits{}.maxPngWorkingBytes / 2;
    const auto decoded = DecodePng(wide, half);
    ASSERT_TRUE(decoded.ok()) << decoded.error().message;
    EXPECT_EQ(decoded->width, kWidth);
    EXPECT_EQ(decoded->rgba[0], 0x80);
}

TEST(PngMetadataTest, ChunksLongerThanLibpngsLimitAreSkippedToo) {
    // Over libpng's chunk length limit, in a file whose every CRC is right.
    const Bytes huge(size_t{9} << 20, 0);
    Bytes metadata;
    AppendChunk(metadata, "prVt", huge);
    AppendChunk(metadata, "zTXt", Ztxt(Deflate(huge)));
    AppendChunk(metadata, "tEXt", huge);
    DecodeLimits tight;
    tight.maxPngWorkingBytes = 128u << 10;
    const auto image = DecodePng(RgbaPng(22, 17, metadata), tight);
    ASSERT_TRUE(image.ok()) << image.error().message;
    ExpectRgbaPixels(*image, 22, 17);
}

// A JPEG with `segments` comment and APP segments of 64 KiB each before the picture.
Bytes JpegWithSegments(int width, int height, int segments) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const Bytes payload(65533, 'C');  // the largest a segment holds
    for (int i = 0; i < segments; ++i) {
        jpeg_write_marker(&cinfo, i % 2 ? JPEG_COM : JPEG_APP0 + 1 + i % 15, payload.data(),
                          unsigned(payload.size()));
    }
    Bytes row(size_t(width) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < width; ++x) {
            row[size_t(x) * 3] = uint8_t(x * 9);
            row[size_t(x) * 3 + 1] = uint8_t(cinfo.next_scanline * 13);
            row[size_t(x) * 3 + 2] = 128;
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    Bytes out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

TEST(JpegMetadataTest, CommentsAndApplicationSegmentsAreSkipped) {
    const Bytes plain = JpegWithSegments(22, 17, 0);
    const Bytes padded = JpegWithSegments(22, 17, 300);  // about 19 MiB of segments
    ASSERT_GT(padded.size(), size_t{300} * 65533);
    const auto expected = DecodeJpeg(plain);
    const auto image = DecodeJpeg(padded);
    ASSERT_TRUE(expected.ok()) << expected.error().message;
    ASSERT_TRUE(image.ok()) << image.error().message;
    EXPECT_EQ(image->width, 22);
    EXPECT_EQ(image->height, 17);
    EXPECT_EQ(image->rgba, expected->rgba);
}

}  // namespace
}  // namespace Engine
