#pragma once
// Picture files in and out: PNG and JPEG decoding to RGBA8, lossless PNG encoding.
// Every failure comes back as an Error; nothing here throws for bad input or prints.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Result.h"

namespace Engine {

// Caps checked before any pixel memory is allocated, so a hostile file cannot make us allocate
// more than maxPixels * 4 bytes of picture. The defaults are far above any skin or cape
// (64x32 .. 2048x2048) and keep one decode under 64 MiB of pixels.
struct DecodeLimits {
    size_t maxBytes = size_t{64} << 20;  // size of the encoded file
    int maxWidth = 8192;
    int maxHeight = 8192;
    size_t maxPixels = size_t{1} << 24;  // width * height (4096 x 4096)
    // Everything libpng allocates for one decode besides our pixel buffer: rows, zlib state,
    // chunk data. The widest allowed picture needs well under 1 MiB; a file wanting more is
    // refused, so metadata can never cost more than this.
    size_t maxPngWorkingBytes = size_t{4} << 20;
};

// How the rows of an RGBA8 buffer follow each other. Files store the top row first; textures
// store texture row 0 (the bottom of the picture) first.
enum class RowOrder { TopDown, BottomUp };

// A decoded picture: width * height * 4 bytes, R G B A per pixel, rows in `order`.
// Alpha is straight (never premultiplied).
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    RowOrder order = RowOrder::TopDown;
};

// Pixels someone else owns, for encoding without a copy.
struct ImageView {
    int width = 0;
    int height = 0;
    std::span<const uint8_t> rgba;
    RowOrder order = RowOrder::TopDown;
};

enum class ImageFormat { Unknown, Png, Jpeg };

// The checks every decoder runs before allocating; callers may use them to pre-validate.
Result<void> CheckEncodedSize(size_t byteCount, const DecodeLimits& limits);
Result<void> CheckPictureSize(int64_t width, int64_t height, const DecodeLimits& limits);

// Looks at the signature only.
ImageFormat SniffImageFormat(std::span<const uint8_t> bytes);

// Every PNG colour type, bit depth, tRNS and interlacing comes out as RGBA8; 16-bit samples are
// scaled with rounding. Gamma and colour profiles are ignored: the stored values are the pixels.
// Reading stops after the last pixel row, so a missing IEND or trailing bytes are tolerated.
// Ancillary chunks other than tRNS (text, profiles, private chunks) are skipped unread.
Result<DecodedImage> DecodePng(std::span<const uint8_t> bytes, const DecodeLimits& limits = {},
                               RowOrder order = RowOrder::TopDown);

// Greyscale, YCbCr, RGB and CMYK JPEGs come out as RGBA8 with alpha 255. Damaged entropy data
// is an error rather than grey blocks.
Result<DecodedImage> DecodeJpeg(std::span<const uint8_t> bytes, const DecodeLimits& limits = {},
                                RowOrder order = RowOrder::TopDown);

// PNG or JPEG, chosen by signature.
Result<DecodedImage> DecodeImage(std::span<const uint8_t> bytes, const DecodeLimits& limits = {},
                                 RowOrder order = RowOrder::TopDown);

// Lossless 8-bit RGBA PNG with fast compression; decoding it gives back the same bytes,
// colour of fully transparent pixels included.
Result<std::vector<uint8_t>> EncodePng(const ImageView& image);
Result<std::vector<uint8_t>> EncodePng(const DecodedImage& image);

}  // namespace Engine
