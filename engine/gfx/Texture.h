#pragma once
// An RGBA8 picture the renderer can upload, with a game-engine style pixel API.
//
// Coordinates: origin at the bottom-left. Texture row y of a picture of height h is row
// h - 1 - y of the image file (files store the top row first). All pixel lists (GetPixels,
// SetPixels, data()) run from texture row 0 upwards, width entries per row, left to right.
//
// Out-of-range access never fails loudly: GetPixel clamps x and y to the nearest edge pixel
// (like clamp wrap mode; an empty texture reads as Color::Clear()), SetPixel ignores the write.
// Block and whole-picture calls check their arguments and return an error without changing
// anything.
//
// Pixel writes change the CPU copy only; call Apply() to make them visible to the renderer.
// Calls that change the size (LoadImage, Resize, Reinitialize) apply by themselves.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/gfx/Color.h"
#include "engine/gfx/ImageCodec.h"

namespace Engine {

enum class FilterMode { Point, Bilinear };

class Texture {
public:
    // Largest width or height a texture accepts.
    static constexpr int kMaxSize = 16384;

    Texture() = default;
    // Transparent black. Sizes outside 0..kMaxSize are clamped into that range.
    Texture(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    Color GetPixel(int x, int y) const;
    Color32 GetPixel32(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    void SetPixel32(int x, int y, Color32 color);

    std::vector<Color> GetPixels() const;
    std::vector<Color32> GetPixels32() const;
    // The list must hold exactly width * height entries.
    Result<void> SetPixels(const std::vector<Color>& colors);
    Result<void> SetPixels32(const std::vector<Color32>& colors);

    // A block of blockWidth x blockHeight pixels whose bottom-left corner is (x, y); it must lie
    // inside the texture. Same row order as the whole-picture calls.
    Result<std::vector<Color>> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
    Result<void> SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& colors);

    // RGBA8 bytes, texture row 0 first. Writing through MutableData needs Apply() like SetPixel.
    const std::vector<uint8_t>& data() const { return pixels_; }
    std::span<uint8_t> MutableData() { return pixels_; }

    // New size, every pixel transparent black.
    Result<void> Reinitialize(int width, int height);
    // New size keeping the overlapping pixels in place relative to the bottom-left origin;
    // new pixels are transparent black.
    Result<void> Resize(int width, int height);

    // Marks the pixels for upload and bumps version(), which the renderer compares with the
    // version it last uploaded.
    void Apply();
    uint64_t version() const { return version_; }
    bool dirty() const { return dirty_; }
    // Called by the renderer once it has uploaded the current pixels.
    void ClearDirty();

    // Like Apply() for a block only (bottom-left corner (x, y), clipped to the texture): a renderer
    // that holds the pixels as of dirtyRegionSince() sends just the union of the blocks marked
    // since, instead of the whole picture. Apply() marks the whole picture.
    struct Region {
        int x = 0, y = 0, width = 0, height = 0;
        bool empty() const { return width <= 0 || height <= 0; }
        friend bool operator==(const Region&, const Region&) = default;
    };
    void ApplyRegion(int x, int y, int blockWidth, int blockHeight);
    // The pixels changed since dirtyRegionSince(); empty when nothing is marked.
    Region dirtyRegion() const { return region_; }
    // The version the renderer must hold for dirtyRegion() to bring it up to date.
    uint64_t dirtyRegionSince() const { return regionSince_; }

    // Decodes a PNG or JPEG (chosen by signature) into this texture, taking its size.
    // On error the texture is left as it was.
    Result<void> LoadImage(std::span<const uint8_t> bytes, const DecodeLimits& limits = {});
    // Lossless RGBA8 PNG of the current pixels.
    Result<std::vector<uint8_t>> EncodeToPNG() const;

    std::string name;
    FilterMode filterMode = FilterMode::Point;

private:
    size_t Offset(int x, int y) const { return (size_t(y) * size_t(width_) + size_t(x)) * 4; }
    Color32 Read(size_t offset) const {
        const uint8_t* p = pixels_.data() + offset;
        return {p[0], p[1], p[2], p[3]};
    }
    void Write(size_t offset, Color32 c) {
        uint8_t* p = pixels_.data() + offset;
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    Result<void> CheckBlock(int x, int y, int blockWidth, int blockHeight) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 0;
    bool dirty_ = false;
    Region region_;
    uint64_t regionSince_ = 0;
};

}  // namespace Engine
