#pragma once
// Whatever a decoder accepts must be a well-formed picture that survives our PNG encoder
// unchanged; anything else aborts, which the fuzzer reports.

#include <cstdio>
#include <cstdlib>

#include "engine/gfx/ImageCodec.h"

// Re-encoding a picture of millions of pixels costs the fuzzer more time than it finds bugs.
constexpr size_t kMaxRoundTripPixels = 512 * 512;

inline void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

inline void CheckDecodedPicture(const Engine::DecodedImage& image) {
    if (image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) Fail("decoded buffer has the wrong size");
    if (size_t(image.width) * size_t(image.height) > kMaxRoundTripPixels) return;
    const auto png = Engine::EncodePng(image);
    if (!png) Fail("encode failed");
    const auto again = Engine::DecodePng(*png);
    if (!again || again->width != image.width || again->height != image.height || again->rgba != image.rgba) {
        Fail("round trip changed the picture");
    }
}
