#pragma once
// A font face read through FreeType: the metrics text layout needs, per pixel size, and glyph
// coverage bitmaps for the renderer's glyph atlas.
//
// Sizes are in pixels (canvas units for UI text) and are clamped to 1..kMaxPixelSize. Lengths are
// in pixels with y up; bitmaps are stored bottom row first, like Texture. Metrics are cached per
// (code point, size). A code point the face lacks gets the face's missing-glyph box. Main thread
// only: the caches are not locked.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Result.h"

namespace Engine {

struct FaceMetrics {
    float ascender = 0.0f;    // baseline to the top of the tallest glyphs
    float descender = 0.0f;   // baseline to the bottom of the deepest glyphs, negative
    float lineHeight = 0.0f;  // baseline to baseline
};

struct GlyphMetrics {
    float advance = 0.0f;     // pen movement after the glyph
    glm::vec2 bearing{0.0f};  // from the pen on the baseline to the top-left of the bitmap
    glm::vec2 size{0.0f};     // of the bitmap; zero for blanks
    bool present = false;     // the face has this code point
};

struct GlyphBitmap {
    int width = 0;
    int height = 0;
    glm::ivec2 bearing{0};  // from the pen to the bitmap's top-left pixel corner
    float advance = 0.0f;
    std::vector<uint8_t> coverage;  // width * height bytes, 0..255, bottom row first
};

class Font {
public:
    static constexpr int kMaxPixelSize = 512;
    static constexpr std::size_t kMaxFileBytes = 64u * 1024 * 1024;

    static Result<std::shared_ptr<Font>> Load(const std::filesystem::path& path);
    // The bytes are kept for the life of the font, as FreeType reads from them.
    static Result<std::shared_ptr<Font>> FromMemory(std::vector<uint8_t> bytes, std::string name = "memory");

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The file name it was loaded from, or the name given to FromMemory.
    const std::string& name() const { return fontName; }
    std::string familyName() const;
    bool hasKerning() const;
    bool HasGlyph(char32_t codePoint) const;

    FaceMetrics Metrics(int pixelSize);
    GlyphMetrics Glyph(char32_t codePoint, int pixelSize);
    // Added to the pen between the two glyphs; 0 when the face has no kerning for the pair.
    float Kerning(char32_t left, char32_t right, int pixelSize);

    Result<GlyphBitmap> Rasterize(char32_t codePoint, int pixelSize);

private:
    struct Face;
    Font(std::unique_ptr<Face> face, std::string name);

    std::unique_ptr<Face> face;
    std::string fontName;
};

}  // namespace Engine
