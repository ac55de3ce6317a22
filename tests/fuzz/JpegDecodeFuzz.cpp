// Any bytes into the JPEG decoder; whatever decodes is opaque and survives a PNG round trip.

#include "RoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto image = Engine::DecodeJpeg({data, size});
    if (!image) return 0;
    for (size_t i = 3; i < image->rgba.size(); i += 4) {
        if (image->rgba[i] != 255) Fail("JPEG pixel is not opaque");
    }
    CheckDecodedPicture(*image);
    return 0;
}
