/*
 * Tells picture formats apart by their first bytes, holds sizes against the caller's limits and
 * passes the data to the matching decoder. DecodeImage checks the byte count before it looks at
 * the signature, so empty input is reported as empty and not as an unknown format.
 * CheckPictureSize needs the dimensions, so a decoder can call it only once it has read the file's
 * header.
 */
#include "engine/gfx/ImageCodec.h"

#include <algorithm>
#include <string>

namespace Engine {

ImageFormat SniffImageFormat(std::span<const uint8_t> bytes) {
    static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length is tested first, so input shorter than the signature is never read past its end.
    if (bytes.size() >= sizeof kPng && std::equal(kPng, kPng + sizeof kPng, bytes.begin())) {
        return ImageFormat::Png;
    }
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        return ImageFormat::Jpeg;
    }
    return ImageFormat::Unknown;
}

Result<void> CheckEncodedSize(size_t byteCount, const DecodeLimits& limits) {
    if (byteCount == 0) return MakeError("empty picture data");
    if (byteCount > limits.maxBytes) {
        return MakeError("picture data too large: " + std::to_string(byteCount) + " bytes (limit " +
                         std::to_string(limits.maxBytes) + ")");
    }
    return {};
}

Result<void> CheckPictureSize(int64_t width, int64_t height, const DecodeLimits& limits) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    // Has to precede the casts to uint64_t below, where a negative side would turn into a huge
    // number.
    if (width <= 0 || height <= 0) return MakeError("invalid picture size: " + size);
    // Once both are within the int limits the product fits in 64 bits.
    if (width > limits.maxWidth || height > limits.maxHeight ||
        static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > limits.maxPixels) {
        // Two sides within their own limits can still end here: by default 8192x8192 gives
        // 67108864 pixels, above the 16777216 allowed.
        return MakeError("picture too large: " + size + " (limit " + std::to_string(limits.maxWidth) + "x" +
                         std::to_string(limits.maxHeight) + ", " + std::to_string(limits.maxPixels) + " pixels)");
    }
    return {};
}

Result<DecodedImage> DecodeImage(std::span<const uint8_t> bytes, const DecodeLimits& limits, RowOrder order) {
    if (auto size = CheckEncodedSize(bytes.size(), limits); !size) return size.error();
    switch (SniffImageFormat(bytes)) {
        case ImageFormat::Png:
            return DecodePng(bytes, limits, order);
        case ImageFormat::Jpeg:
            return DecodeJpeg(bytes, limits, order);
        case ImageFormat::Unknown:
            break;
    }
    return MakeError("not a PNG or JPEG picture");
}

Result<std::vector<uint8_t>> EncodePng(const DecodedImage& image) {
    // The view borrows the pixels, so image must stay alive and unchanged during the call.
    return EncodePng(ImageView{image.width, image.height, image.rgba, image.order});
}

}  // namespace Engine
