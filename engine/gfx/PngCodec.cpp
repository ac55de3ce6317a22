// PNG through libpng. libpng reports errors by longjmp, so every libpng call runs inside a
// worker that owns nothing with a destructor; the C++ objects live in the caller's frame.

#include <png.h>

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "engine/gfx/ImageCodec.h"

namespace Engine {

namespace {

constexpr size_t kSignatureSize = 8;
constexpr size_t kHeaderEnd = kSignatureSize + 8 + 13 + 4;  // signature, IHDR length+type, data, CRC
// Inflating never expands data more than 1032 times; a file promising more pixels is cut short,
// and we say so before allocating for it.
constexpr double kMaxDeflateRatio = 1032.0;
// The most libpng buffers for any one chunk; IDAT gets its own bound from IHDR. The working
// memory budget bounds all of them together.
constexpr png_alloc_size_t kMaxChunkBytes = 8u << 20;
// Only text or private chunks would be kept, and we skip those; should one slip through, keep few.
constexpr png_uint_32 kMaxCachedChunks = 16;
// Fast settings: the editor re-encodes small pictures every second. Level 1 with the Sub filter
// was the quickest of the zlib levels, strategies and filters we measured, at about half the
// size of unfiltered data. A small zlib state matters as much for small pictures: allocating and
// clearing the default one costs more than compressing a 22x17 picture.
constexpr int kCompressionLevel = 1;
constexpr int kFilters = PNG_FILTER_SUB;
constexpr size_t kSmallPicture = 256u << 10;  // RGBA bytes
constexpr int kSmallPictureMemLevel = 5;
constexpr int kDefaultMemLevel = 8;  // zlib's own default

struct PngMessage {
    char text[256] = {};
    bool truncated = false;
};

void SetMessage(PngMessage& message, const char* text) {
    std::snprintf(message.text, sizeof message.text, "%s", text != nullptr ? text : "unknown error");
}

// libpng's allocations for one decode, counted against a budget. A refused allocation fails the
// whole decode, even where libpng would only warn and carry on, so the outcome never depends on
// which allocation hit the limit.
struct PngMemory {
    size_t budget = 0;
    size_t live = 0;
    bool refused = false;
};

struct PngReadContext {
    PngMessage message;
    PngMemory memory;
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t offset = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    RowOrder order = RowOrder::TopDown;
    std::vector<uint8_t>* pixels = nullptr;
    std::vector<png_bytep>* rows = nullptr;
};

struct PngWriteContext {
    PngMessage message;
    std::vector<uint8_t>* out = nullptr;
};

void OnPngError(png_structp png, png_const_charp text) {
    SetMessage(*static_cast<PngMessage*>(png_get_error_ptr(png)), text);
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// libpng frees without a size, so each block carries its own in front, padded to keep alignment.
constexpr size_t kBlockHeader = alignof(std::max_align_t);
static_assert(kBlockHeader >= sizeof(size_t));

png_voidp AllocateCounted(png_structp png, png_alloc_size_t size) {
    auto* memory = static_cast<PngMemory*>(png_get_mem_ptr(png));
    if (size > memory->budget - memory->live) {
        memory->refused = true;
        return nullptr;
    }
    void* block = std::malloc(kBlockHeader + size);
    if (block == nullptr) return nullptr;
    std::memcpy(block, &size, sizeof size);
    memory->live += size;
    return static_cast<unsigned char*>(block) + kBlockHeader;
}

void FreeCounted(png_structp png, png_voidp pointer) {
    if (pointer == nullptr) return;
    auto* memory = static_cast<PngMemory*>(png_get_mem_ptr(png));
    unsigned char* block = static_cast<unsigned char*>(pointer) - kBlockHeader;
    size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    memory->live -= size;
    std::free(block);
}

void ReadFromMemory(png_structp png, png_bytep out, size_t length) {
    auto* context = static_cast<PngReadContext*>(png_get_io_ptr(png));
    if (length > context->size - context->offset) {
        context->message.truncated = true;
        png_error(png, "truncated PNG data");
    }
    std::memcpy(out, context->data + context->offset, length);
    context->offset += length;
}

void WriteToMemory(png_structp png, png_bytep data, size_t length) {
    auto* context = static_cast<PngWriteContext*>(png_get_io_ptr(png));
    bool failed = false;
    try {
        context->out->insert(context->out->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        failed = true;
    }
    // Outside the catch block: never longjmp out of a handler.
    if (failed) png_error(png, "out of memory");
}

void FlushNothing(png_structp) {}

uint32_t ReadBigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

int ChannelCount(int colorType) {
    switch (colorType) {
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return 2;
        case PNG_COLOR_TYPE_RGB:
            return 3;
        case PNG_COLOR_TYPE_RGB_ALPHA:
            return 4;
        default:
            return 1;  // grey, palette; libpng rejects anything else
    }
}

// Everything below may longjmp out; only trivially destructible locals allowed.
void ReadPixels(png_structp png, png_infop info, PngReadContext& context) {
    // Our own limits were checked on the header already; do not let libpng's defaults disagree.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    png_set_chunk_cache_max(png, kMaxCachedChunks);
    // We read none of the ancillary chunks but tRNS, which this keeps. Left to libpng, every
    // zTXt or iTXt would be inflated (up to kMaxChunkBytes each) and kept until the end: a small
    // file of compressed text could take gigabytes and seconds. Skipped chunks are only CRC'd.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_read_fn(png, &context, ReadFromMemory);
    png_read_info(png, info);

    if (png_get_image_width(png, info) != context.width || png_get_image_height(png, info) != context.height) {
        png_error(png, "inconsistent IHDR");
    }
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    const bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;

    if (bitDepth == 16) png_set_scale_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0 && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (hasTransparency) png_set_tRNS_to_alpha(png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !hasTransparency) {
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const size_t stride = size_t{context.width} * 4;
    if (png_get_bit_depth(png, info) != 8 || png_get_channels(png, info) != 4 ||
        png_get_rowbytes(png, info) != stride) {
        png_error(png, "unexpected pixel layout after conversion");
    }

    context.pixels->resize(stride * context.height);
    context.rows->resize(context.height);
    for (uint32_t y = 0; y < context.height; ++y) {
        const uint32_t target = context.order == RowOrder::TopDown ? y : context.height - 1 - y;
        (*context.rows)[y] = context.pixels->data() + size_t{target} * stride;
    }
    png_read_image(png, context.rows->data());
}

// The setjmp frame holds nothing but the call, so a longjmp back here skips no destructor.
bool RunRead(png_structp png, png_infop info, PngReadContext& context) {
    if (setjmp(png_jmpbuf(png))) return false;
    ReadPixels(png, info, context);
    return true;
}

void WritePixels(png_structp png, png_infop info, const ImageView& image, PngWriteContext& context) {
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_set_write_fn(png, &context, WriteToMemory, FlushNothing);
    png_set_compression_level(png, kCompressionLevel);
    const bool small = size_t(image.width) * size_t(image.height) * 4 <= kSmallPicture;
    png_set_compression_mem_level(png, small ? kSmallPictureMemLevel : kDefaultMemLevel);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, kFilters);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    const size_t stride = size_t(image.width) * 4;
    for (int y = 0; y < image.height; ++y) {
        const int source = image.order == RowOrder::TopDown ? y : image.height - 1 - y;
        png_write_row(png, image.rgba.data() + size_t(source) * stride);
    }
    png_write_end(png, nullptr);
}

bool RunWrite(png_structp png, png_infop info, const ImageView& image, PngWriteContext& context) {
    if (setjmp(png_jmpbuf(png))) return false;
    WritePixels(png, info, image, context);
    return true;
}

}  // namespace

Result<DecodedImage> DecodePng(std::span<const uint8_t> bytes, const DecodeLimits& limits, RowOrder order) {
    if (auto size = CheckEncodedSize(bytes.size(), limits); !size) return size.error();
    if (SniffImageFormat(bytes) != ImageFormat::Png) return MakeError("not a PNG picture");
    if (bytes.size() < kHeaderEnd) return MakeError("truncated PNG data");

    // Read the size from IHDR ourselves so the limits apply before libpng allocates anything.
    const uint8_t* header = bytes.data() + kSignatureSize;
    if (ReadBigEndian32(header) != 13 || std::memcmp(header + 4, "IHDR", 4) != 0) {
        return MakeError("corrupt PNG data: first chunk is not IHDR");
    }
    const uint32_t width = ReadBigEndian32(header + 8);
    const uint32_t height = ReadBigEndian32(header + 12);
    if (auto size = CheckPictureSize(width, height, limits); !size) return size.error();
    // A bogus depth is libpng's to report; count it as one bit here.
    const int depth = header[16];
    const int bitDepth = depth == 2 || depth == 4 || depth == 8 || depth == 16 ? depth : 1;
    const double minimumRawBytes = double(width) * double(height) * ChannelCount(header[17]) * bitDepth / 8.0;
    if (minimumRawBytes > double(bytes.size()) * kMaxDeflateRatio + 1024.0) {
        return MakeError("truncated PNG data: " + std::to_string(bytes.size()) + " bytes cannot hold a " +
                         std::to_string(width) + "x" + std::to_string(height) + " picture");
    }

    DecodedImage image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.order = order;
    std::vector<png_bytep> rows;

    PngReadContext context;
    context.data = bytes.data();
    context.size = bytes.size();
    context.width = width;
    context.height = height;
    context.order = order;
    context.pixels = &image.rgba;
    context.rows = &rows;
    context.memory.budget = limits.maxPngWorkingBytes;

    const auto overBudget = [&limits] {
        return MakeError("PNG needs more than " + std::to_string(limits.maxPngWorkingBytes) +
                         " bytes of decoder memory");
    };
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &context.message, OnPngError, OnPngWarning,
                                               &context.memory, AllocateCounted, FreeCounted);
    if (png == nullptr) return context.memory.refused ? overBudget() : MakeError("out of memory");
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return context.memory.refused ? overBudget() : MakeError("out of memory");
    }
    bool ok = false;
    try {
        ok = RunRead(png, info, context);
    } catch (const std::bad_alloc&) {
        SetMessage(context.message, "out of memory");
    }
    png_destroy_read_struct(&png, &info, nullptr);

    if (context.memory.refused) return overBudget();
    if (!ok) {
        if (context.message.truncated) return MakeError("truncated PNG data");
        return MakeError(std::string("corrupt PNG data: ") + context.message.text);
    }
    return image;
}

Result<std::vector<uint8_t>> EncodePng(const ImageView& image) {
    if (image.width <= 0 || image.height <= 0) {
        return MakeError("cannot encode a " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                         " picture");
    }
    const size_t expected = size_t(image.width) * size_t(image.height) * 4;
    if (image.rgba.size() != expected) {
        return MakeError("pixel buffer holds " + std::to_string(image.rgba.size()) + " bytes, expected " +
                         std::to_string(expected));
    }

    std::vector<uint8_t> out;
    PngWriteContext context;
    context.out = &out;
    try {
        // Room for incompressible data, so the write callback rarely reallocates.
        out.reserve(expected + expected / 256 + size_t(image.height) + 1024);
    } catch (const std::bad_alloc&) {
        return MakeError("out of memory");
    }

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &context.message, OnPngError, OnPngWarning);
    if (png == nullptr) return MakeError("out of memory");
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return MakeError("out of memory");
    }
    const bool ok = RunWrite(png, info, image, context);
    png_destroy_write_struct(&png, &info);
    if (!ok) return MakeError(std::string("PNG encoding failed: ") + context.message.text);
    return out;
}

}  // namespace Engine
