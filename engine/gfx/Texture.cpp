/*
 * Holds a picture as tightly packed RGBA bytes and tracks which part of it still has to be
 * uploaded. Pixel writes touch the bytes alone; Apply and ApplyRegion then raise the version and
 * widen the pending region, and ClearDirty empties that region and notes the version it was
 * emptied at. Calls that replace the buffer check the new size before changing any member, because
 * Offset needs width_ to match the stored rows.
 */
#include "engine/gfx/Texture.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Engine {

namespace {

// Zero is a legal side and gives an empty texture. The upper limit keeps the largest buffer at
// 16384 * 16384 * 4 = 1073741824 bytes.
Result<void> CheckSize(int width, int height) {
    if (width < 0 || height < 0 || width > Texture::kMaxSize || height > Texture::kMaxSize) {
        return MakeError("invalid texture size: " + std::to_string(width) + "x" + std::to_string(height) +
                         " (each side 0.." + std::to_string(Texture::kMaxSize) + ")");
    }
    return {};
}

Result<void> SizeMismatch(size_t got, size_t expected) {
    return MakeError("expected " + std::to_string(expected) + " colours, got " + std::to_string(got));
}

}  // namespace

// Has no way to return an error, so it clamps: a request for -5x20000 gives 0x16384 and no pixels.
// The buffer is sized from the clamped members, so they must stay declared before pixels_.
Texture::Texture(int width, int height)
    : width_(std::clamp(width, 0, kMaxSize)),
      height_(std::clamp(height, 0, kMaxSize)),
      pixels_(size_t(width_) * size_t(height_) * 4, 0) {}

Color32 Texture::GetPixel32(int x, int y) const {
    // Without this, clamp would get an upper bound of -1 below its lower bound of 0, which is
    // undefined, and there would be no pixel to read.
    if (width_ == 0 || height_ == 0) return {};
    return Read(Offset(std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1)));
}

Color Texture::GetPixel(int x, int y) const { return Color::FromColor32(GetPixel32(x, y)); }

void Texture::SetPixel32(int x, int y, Color32 color) {
    if (Contains(x, y)) Write(Offset(x, y), color);
}

void Texture::SetPixel(int x, int y, Color color) { SetPixel32(x, y, color.ToColor32()); }

std::vector<Color32> Texture::GetPixels32() const {
    std::vector<Color32> colors(pixels_.size() / 4);
    for (size_t i = 0; i < colors.size(); ++i) colors[i] = Read(i * 4);
    return colors;
}

std::vector<Color> Texture::GetPixels() const {
    std::vector<Color> colors(pixels_.size() / 4);
    for (size_t i = 0; i < colors.size(); ++i) colors[i] = Color::FromColor32(Read(i * 4));
    return colors;
}

Result<void> Texture::SetPixels32(const std::vector<Color32>& colors) {
    if (colors.size() != pixels_.size() / 4) return SizeMismatch(colors.size(), pixels_.size() / 4);
    for (size_t i = 0; i < colors.size(); ++i) Write(i * 4, colors[i]);
    return {};
}

Result<void> Texture::SetPixels(const std::vector<Color>& colors) {
    if (colors.size() != pixels_.size() / 4) return SizeMismatch(colors.size(), pixels_.size() / 4);
    for (size_t i = 0; i < colors.size(); ++i) Write(i * 4, colors[i].ToColor32());
    return {};
}

// A block may touch the edge: in a texture 8 wide, x = 5 with width 3 passes and width 4 fails.
// Zero-sized blocks pass too, even at x = 8.
Result<void> Texture::CheckBlock(int x, int y, int blockWidth, int blockHeight) const {
    // Compared in 64 bits so x + blockWidth cannot overflow.
    if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || int64_t{x} + blockWidth > width_ ||
        int64_t{y} + blockHeight > height_) {
        return MakeError("block " + std::to_string(blockWidth) + "x" + std::to_string(blockHeight) + " at (" +
                         std::to_string(x) + ", " + std::to_string(y) + ") is outside the " + std::to_string(width_) +
                         "x" + std::to_string(height_) + " texture");
    }
    return {};
}

Result<std::vector<Color>> Texture::GetPixels(int x, int y, int blockWidth, int blockHeight) const {
    if (auto check = CheckBlock(x, y, blockWidth, blockHeight); !check) return check.error();
    std::vector<Color> colors;
    colors.reserve(size_t(blockWidth) * size_t(blockHeight));
    // The plain int sums are fine from here on, as CheckBlock has bounded them by the texture
    // size.
    for (int row = y; row < y + blockHeight; ++row) {
        for (int column = x; column < x + blockWidth; ++column) {
            colors.push_back(Color::FromColor32(Read(Offset(column, row))));
        }
    }
    return colors;
}

Result<void> Texture::SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& colors) {
    if (auto check = CheckBlock(x, y, blockWidth, blockHeight); !check) return check;
    const size_t expected = size_t(blockWidth) * size_t(blockHeight);
    if (colors.size() != expected) return SizeMismatch(colors.size(), expected);
    size_t i = 0;
    for (int row = y; row < y + blockHeight; ++row) {
        for (int column = x; column < x + blockWidth; ++column) {
            Write(Offset(column, row), colors[i++].ToColor32());
        }
    }
    return {};
}

Result<void> Texture::Reinitialize(int width, int height) {
    if (auto check = CheckSize(width, height); !check) return check;
    // Clears the bytes that were already there as well, so no old pixel survives.
    pixels_.assign(size_t(width) * size_t(height) * 4, 0);
    width_ = width;
    height_ = height;
    Apply();
    return {};
}

Result<void> Texture::Resize(int width, int height) {
    if (auto check = CheckSize(width, height); !check) return check;
    std::vector<uint8_t> resized(size_t(width) * size_t(height) * 4, 0);
    // Rows are copied one by one because their length in the buffer changes. Growing 2x2 to 3x3
    // copies 8 bytes for each of two rows, and row 1 moves from byte 8 to byte 12.
    const size_t keptRowBytes = size_t(std::min(width, width_)) * 4;
    for (int y = 0; y < std::min(height, height_); ++y) {
        std::copy_n(pixels_.begin() + std::ptrdiff_t(Offset(0, y)), keptRowBytes,
                    resized.begin() + std::ptrdiff_t(size_t(y) * size_t(width) * 4));
    }
    pixels_ = std::move(resized);
    // Set only after the copy, since Offset had to find the old rows by the old width.
    width_ = width;
    height_ = height;
    Apply();
    return {};
}

// The whole picture replaces any pending blocks. regionSince_ stays, because only ClearDirty
// starts a new span.
void Texture::Apply() {
    dirty_ = true;
    ++version_;
    region_ = {0, 0, width_, height_};
}

void Texture::ApplyRegion(int x, int y, int blockWidth, int blockHeight) {
    // Clips the block: (-2, 3) sized 5x4 in an 8x8 texture becomes {0, 3, 3, 4}. A block wholly
    // outside leaves the version and dirty flag alone.
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + blockWidth, width_), y1 = std::min(y + blockHeight, height_);
    if (x1 <= x0 || y1 <= y0) return;
    if (region_.empty()) {
        region_ = {x0, y0, x1 - x0, y1 - y0};
    } else {
        // The union is one bounding box, so {0, 0, 2, 2} and {6, 6, 2, 2} grow to {0, 0, 8, 8}.
        int ux0 = std::min(region_.x, x0), uy0 = std::min(region_.y, y0);
        int ux1 = std::max(region_.x + region_.width, x1), uy1 = std::max(region_.y + region_.height, y1);
        region_ = {ux0, uy0, ux1 - ux0, uy1 - uy0};
    }
    dirty_ = true;
    ++version_;
}

// Call it right after the upload; blocks marked in between would be dropped from the region.
void Texture::ClearDirty() {
    dirty_ = false;
    region_ = {};
    regionSince_ = version_;
}

Result<void> Texture::LoadImage(std::span<const uint8_t> bytes, const DecodeLimits& limits) {
    auto image = DecodeImage(bytes, limits, RowOrder::BottomUp);
    if (!image) return image.error();
    // The caller's limits are separate from kMaxSize, so the decoded size is checked again while
    // the old picture is still whole.
    if (auto check = CheckSize(image->width, image->height); !check) return check;
    width_ = image->width;
    height_ = image->height;
    pixels_ = std::move(image->rgba);
    Apply();
    return {};
}

Result<std::vector<uint8_t>> Texture::EncodeToPNG() const {
    // BottomUp makes the encoder start at the last stored row, which is the top of the picture. An
    // empty texture comes back as an error.
    return EncodePng(ImageView{width_, height_, pixels_, RowOrder::BottomUp});
}

}  // namespace Engine
