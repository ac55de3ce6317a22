// Any bytes into the PNG decoder; whatever decodes must survive our encoder unchanged.
// Random mutations almost never keep chunk CRCs valid, so each input is also tried with its
// CRCs repaired, which lets the fuzzer reach the pixel decoding behind them.

#include <zlib.h>

#include <vector>

#include "RoundTrip.h"

namespace {

void CheckRoundTrip(std::span<const uint8_t> bytes) {
    if (const auto image = Engine::DecodePng(bytes)) CheckDecodedPicture(*image);
}

uint32_t ReadBigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Rewrites the CRC of every complete chunk; returns false when nothing changed.
bool RepairCrcs(std::vector<uint8_t>& png) {
    bool changed = false;
    size_t at = 8;
    while (at + 12 <= png.size()) {
        const size_t length = ReadBigEndian32(png.data() + at);
        if (length > png.size() - at - 12) break;
        const uint8_t* typeAndData = png.data() + at + 4;
        const uint32_t crc = uint32_t(crc32(0, typeAndData, uInt(length + 4)));
        uint8_t* stored = png.data() + at + 8 + length;
        if (ReadBigEndian32(stored) != crc) {
            stored[0] = uint8_t(crc >> 24);
            stored[1] = uint8_t(crc >> 16);
            stored[2] = uint8_t(crc >> 8);
            stored[3] = uint8_t(crc);
            changed = true;
        }
        at += 12 + length;
    }
    return changed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckRoundTrip({data, size});
    std::vector<uint8_t> repaired(data, data + size);
    if (RepairCrcs(repaired)) CheckRoundTrip(repaired);
    return 0;
}
