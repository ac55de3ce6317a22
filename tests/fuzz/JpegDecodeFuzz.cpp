// Any bytes into the JPEG decoder; whatever decodes must survive a PNG round trip unchanged.

#include <cstdio>
#include <cstdlib>

#include "engine/gfx/ImageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto image = Engine::DecodeJpeg({data, size});
    if (!image) return 0;
    if (image->rgba.size() != size_t(image->width) * size_t(image->height) * 4) {
        std::fprintf(stderr, "decoded buffer has the wrong size\n");
        std::abort();
    }
    for (size_t i = 3; i < image->rgba.size(); i += 4) {
        if (image->rgba[i] != 255) {
            std::fprintf(stderr, "JPEG pixel is not opaque\n");
            std::abort();
        }
    }
    const auto png = Engine::EncodePng(*image);
    if (!png) {
        std::fprintf(stderr, "encode failed: %s\n", png.error().message.c_str());
        std::abort();
    }
    const auto again = Engine::DecodePng(*png);
    if (!again || again->width != image->width || again->height != image->height || again->rgba != image->rgba) {
        std::fprintf(stderr, "round trip changed the picture\n");
        std::abort();
    }
    return 0;
}
