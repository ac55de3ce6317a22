// JPEG through libjpeg(-turbo). libjpeg reports errors by longjmp, so each libjpeg call runs
// inside a worker that owns nothing with a destructor; the C++ objects live in the caller.

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first

#include <jpeglib.h>

#include <jerror.h>  // after jpeglib.h: some codes depend on its configuration

#include <algorithm>
#include <climits>
#include <new>
#include <string>

#include "engine/gfx/ImageCodec.h"

#if !defined(JCS_EXTENSIONS)
#error "libjpeg-turbo is needed for RGBA output"
#endif

namespace Engine {

namespace {

// Progressive files can repeat scans endlessly; real ones use a dozen or so.
constexpr int kMaxScans = 500;

struct JpegContext {
    jpeg_error_mgr errors{};
    jpeg_source_mgr source{};
    jpeg_progress_mgr progress{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX + 64] = {};
    bool truncated = false;
    JSAMPROW* rows = nullptr;
};

JpegContext& ContextOf(j_common_ptr cinfo) { return *static_cast<JpegContext*>(cinfo->client_data); }

[[noreturn]] void Fail(JpegContext& context, const char* text) {
    std::snprintf(context.message, sizeof context.message, "%s", text);
    std::longjmp(context.jump, 1);
}

[[noreturn]] void OnJpegError(j_common_ptr cinfo) {
    JpegContext& context = ContextOf(cinfo);
    if (cinfo->err->msg_code == JERR_INPUT_EOF) {
        context.truncated = true;
    } else {
        (*cinfo->err->format_message)(cinfo, context.message);
    }
    std::longjmp(context.jump, 1);
}

// libjpeg patches damaged entropy data with grey and carries on; we would rather refuse the
// picture than import it silently damaged. Other warnings and trace messages are dropped.
void OnJpegMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return;
    switch (cinfo->err->msg_code) {
        case JWRN_HIT_MARKER:
        case JWRN_JPEG_EOF:
            ContextOf(cinfo).truncated = true;
            std::longjmp(ContextOf(cinfo).jump, 1);
        case JWRN_HUFF_BAD_CODE:
        case JWRN_ARITH_BAD_CODE:
        case JWRN_MUST_RESYNC:
            (*cinfo->err->format_message)(cinfo, ContextOf(cinfo).message);
            std::longjmp(ContextOf(cinfo).jump, 1);
        default:
            break;
    }
}

void OnJpegProgress(j_common_ptr cinfo) {
    if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) {
        Fail(ContextOf(cinfo), "too many scans");
    }
}

// The whole file is in the buffer from the start, so any request for more means it ended early.
void InitSource(j_decompress_ptr) {}
boolean FillInputBuffer(j_decompress_ptr cinfo) {
    ERREXIT(cinfo, JERR_INPUT_EOF);
    return FALSE;
}
void SkipInputData(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    if (static_cast<unsigned long>(count) > cinfo->src->bytes_in_buffer) ERREXIT(cinfo, JERR_INPUT_EOF);
    cinfo->src->next_input_byte += count;
    cinfo->src->bytes_in_buffer -= static_cast<size_t>(count);
}
void TermSource(j_decompress_ptr) {}

// Workers: everything in them may longjmp out, so only trivially destructible locals.
void ReadHeader(jpeg_decompress_struct& cinfo, JpegContext& context, std::span<const uint8_t> bytes, long memoryLimit) {
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = memoryLimit;
    context.source.init_source = InitSource;
    context.source.fill_input_buffer = FillInputBuffer;
    context.source.skip_input_data = SkipInputData;
    context.source.resync_to_restart = jpeg_resync_to_restart;
    context.source.term_source = TermSource;
    context.source.next_input_byte = bytes.data();
    context.source.bytes_in_buffer = bytes.size();
    cinfo.src = &context.source;
    context.progress.progress_monitor = OnJpegProgress;
    cinfo.progress = &context.progress;
    // No jpeg_save_markers: comments and APPn segments are skipped as they are read, never kept,
    // so metadata costs no memory (each segment is at most 64 KiB of the file anyway).
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) Fail(context, "no picture in the file");
}

void ReadScanlines(jpeg_decompress_struct& cinfo, JpegContext& context, bool cmyk) {
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_width != cinfo.image_width || cinfo.output_height != cinfo.image_height ||
        cinfo.output_components != 4) {
        Fail(context, "unexpected output layout");
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        const JDIMENSION row = cinfo.output_scanline;
        if (jpeg_read_scanlines(&cinfo, context.rows + row, cinfo.output_height - row) == 0) {
            Fail(context, "decoder made no progress");
        }
    }
}

// The setjmp frames hold nothing but the call, so a longjmp back skips no destructor.
bool RunReadHeader(jpeg_decompress_struct& cinfo, JpegContext& context, std::span<const uint8_t> bytes,
                   long memoryLimit) {
    if (setjmp(context.jump)) return false;
    ReadHeader(cinfo, context, bytes, memoryLimit);
    return true;
}

bool RunReadScanlines(jpeg_decompress_struct& cinfo, JpegContext& context, bool cmyk) {
    if (setjmp(context.jump)) return false;
    ReadScanlines(cinfo, context, cmyk);
    return true;
}

uint8_t MultiplyBytes(unsigned a, unsigned b) { return static_cast<uint8_t>((a * b + 127) / 255); }

// Adobe writes CMYK inverted (255 = no ink), which is what the marker tells us.
void CmykToRgba(std::vector<uint8_t>& pixels, bool inverted) {
    for (size_t i = 0; i + 4 <= pixels.size(); i += 4) {
        unsigned c = pixels[i], m = pixels[i + 1], y = pixels[i + 2], k = pixels[i + 3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        pixels[i] = MultiplyBytes(c, k);
        pixels[i + 1] = MultiplyBytes(m, k);
        pixels[i + 2] = MultiplyBytes(y, k);
        pixels[i + 3] = 255;
    }
}

// Owns the libjpeg state for one decode so every exit path releases it.
struct DecompressGuard {
    jpeg_decompress_struct cinfo{};
    ~DecompressGuard() { jpeg_destroy_decompress(&cinfo); }
};

Result<DecodedImage> Decode(std::span<const uint8_t> bytes, const DecodeLimits& limits, RowOrder order) {
    DecompressGuard guard;
    jpeg_decompress_struct& cinfo = guard.cinfo;
    JpegContext context;
    cinfo.err = jpeg_std_error(&context.errors);
    context.errors.error_exit = OnJpegError;
    context.errors.emit_message = OnJpegMessage;
    cinfo.client_data = &context;

    const auto failure = [&context] {
        if (context.truncated) return MakeError("truncated JPEG data");
        return MakeError(std::string("corrupt JPEG data: ") + context.message);
    };

    // Bounds libjpeg's own buffers (progressive files keep every coefficient): a few bytes per
    // allowed pixel and component.
    const double memory = std::min(double(limits.maxPixels) * 16.0 + double(64 << 20), double(LONG_MAX));
    if (!RunReadHeader(cinfo, context, bytes, static_cast<long>(memory))) return failure();

    const int width = static_cast<int>(cinfo.image_width);
    const int height = static_cast<int>(cinfo.image_height);
    if (auto size = CheckPictureSize(cinfo.image_width, cinfo.image_height, limits); !size) {
        return size.error();
    }
    bool cmyk = false;
    switch (cinfo.jpeg_color_space) {
        case JCS_GRAYSCALE:
        case JCS_YCbCr:
        case JCS_RGB:
            break;
        case JCS_CMYK:
        case JCS_YCCK:
            cmyk = true;
            break;
        default:
            return MakeError("unsupported JPEG colour space with " + std::to_string(cinfo.num_components) +
                             " components");
    }

    DecodedImage image;
    image.width = width;
    image.height = height;
    image.order = order;
    std::vector<JSAMPROW> rows;
    try {
        image.rgba.resize(size_t(width) * size_t(height) * 4);
        rows.resize(size_t(height));
    } catch (const std::bad_alloc&) {
        return MakeError("out of memory");
    }
    const size_t stride = size_t(width) * 4;
    for (int y = 0; y < height; ++y) {
        const int target = order == RowOrder::TopDown ? y : height - 1 - y;
        rows[size_t(y)] = image.rgba.data() + size_t(target) * stride;
    }
    context.rows = rows.data();
    if (!RunReadScanlines(cinfo, context, cmyk)) return failure();
    if (cmyk) CmykToRgba(image.rgba, cinfo.saw_Adobe_marker != 0);
    return image;
}

}  // namespace

Result<DecodedImage> DecodeJpeg(std::span<const uint8_t> bytes, const DecodeLimits& limits, RowOrder order) {
    if (auto size = CheckEncodedSize(bytes.size(), limits); !size) return size.error();
    if (SniffImageFormat(bytes) != ImageFormat::Jpeg) return MakeError("not a JPEG picture");
    return Decode(bytes, limits, order);
}

}  // namespace Engine
