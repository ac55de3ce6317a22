/*
 * Opens a font through FreeType and answers for it in pixels: line metrics, glyph metrics, kerning
 * and rendered coverage. Load reads a file and hands the bytes to FromMemory, which builds the
 * Face that the other methods work on. Code points and sizes are brought into range first, so the
 * cache keys packed from them cannot collide. A face has one selected size at a time, so the
 * size-dependent methods go through Select before they ask FreeType for anything that depends on
 * it.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <unordered_map>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/platform/FileIo.h"

namespace Engine {

namespace {

int ClampSize(int pixelSize) { return std::clamp(pixelSize, 1, Font::kMaxPixelSize); }

// Surrogates and values past U+10FFFF become U+FFFD, the replacement character. The result fits in
// 21 bits, which the packing of the kerning key relies on.
char32_t ValidCodePoint(char32_t c) { return (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF ? 0xFFFD : c; }

// FreeType gives these lengths in 1/64 pixel: 736 becomes 11.5.
float FromFixed(FT_Pos value) { return static_cast<float>(value) / 64.0f; }

std::string FreeTypeError(const char* what, FT_Error error) {
    // FT_Error_String returns null when FreeType was built without its error texts, hence the
    // fallback to the number.
    const char* text = FT_Error_String(error);
    return std::string(what) + ": " + (text ? text : "FreeType error " + std::to_string(error));
}

}  // namespace

// Each font owns its own FreeType library, so fonts share no state and need no global.
struct Font::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // FreeType reads from this buffer for as long as the face is open, so it must not be resized
    // or replaced after FromMemory opens the face.
    std::vector<uint8_t> bytes;
    // 0 means that no size is selected yet; clamped sizes start at 1, so it never matches a
    // request.
    int currentSize = 0;
    std::unordered_map<uint64_t, GlyphMetrics> glyphs;
    std::unordered_map<uint64_t, float> kerning;
    std::unordered_map<int, FaceMetrics> metrics;

    // The face goes before its library, because FT_Done_FreeType also destroys the faces still
    // open in it. Either handle may be null when FromMemory gave up part way. The bytes are still
    // there, as members are destroyed after this body.
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }

    bool Select(int pixelSize) {
        if (currentSize == pixelSize) return true;
        // A width of 0 means the same as the height. A face with only fixed bitmap sizes gets its
        // first one, whatever size was asked for.
        FT_Error error = FT_IS_SCALABLE(face) || face->num_fixed_sizes == 0 ? FT_Set_Pixel_Sizes(face, 0, pixelSize)
                                                                            : FT_Select_Size(face, 0);
        if (error) return false;
        // Recorded only on success, so a size that failed is tried again at the next call.
        currentSize = pixelSize;
        return true;
    }
};

Font::Font(std::unique_ptr<Face> face, std::string name) : face(std::move(face)), fontName(std::move(name)) {}

// Defined here because unique_ptr needs the complete Face to delete it, and the header only
// declares that type.
Font::~Font() = default;

Result<std::shared_ptr<Font>> Font::Load(const std::filesystem::path& path) {
    auto bytes = ReadFile(path, kMaxFileBytes);
    if (!bytes) return bytes.error();
    auto font = FromMemory(std::move(bytes).value(), path.filename().string());
    if (!font) return MakeError(path.string() + ": " + font.error().message);
    return font;
}

Result<std::shared_ptr<Font>> Font::FromMemory(std::vector<uint8_t> bytes, std::string name) {
    auto face = std::make_unique<Face>();
    // The bytes move into the Face before it is opened, since FreeType keeps the pointer it is
    // given.
    face->bytes = std::move(bytes);
    if (FT_Error error = FT_Init_FreeType(&face->library)) return MakeError(FreeTypeError("FreeType", error));
    if (FT_Error error = FT_New_Memory_Face(face->library, face->bytes.data(), static_cast<FT_Long>(face->bytes.size()),
                                            0, &face->face)) {
        // Keeps the destructor from closing a face that was never opened.
        face->face = nullptr;
        return MakeError(FreeTypeError("not a font", error));
    }
    // Most faces select a Unicode map by themselves; icon fonts sometimes need asking.
    FT_Select_Charmap(face->face, FT_ENCODING_UNICODE);
    // Probes one size, so a face that cannot select it is refused here and not at the first glyph.
    if (!face->Select(16)) return MakeError("font has no usable size");
    // The constructor is private, so make_shared could not call it.
    return std::shared_ptr<Font>(new Font(std::move(face), std::move(name)));
}

std::string Font::familyName() const { return face->face->family_name ? face->face->family_name : ""; }

bool Font::hasKerning() const { return FT_HAS_KERNING(face->face); }

// Index 0 is the missing-glyph box, so it counts as not having the code point.
bool Font::HasGlyph(char32_t codePoint) const { return FT_Get_Char_Index(face->face, ValidCodePoint(codePoint)) != 0; }

FaceMetrics Font::Metrics(int pixelSize) {
    pixelSize = ClampSize(pixelSize);
    if (auto it = face->metrics.find(pixelSize); it != face->metrics.end()) return it->second;
    FaceMetrics result;
    if (face->Select(pixelSize)) {
        const FT_Size_Metrics& m = face->face->size->metrics;
        result = {FromFixed(m.ascender), FromFixed(m.descender), FromFixed(m.height)};
    }
    // A size that could not be selected is cached too, as zeros.
    face->metrics.emplace(pixelSize, result);
    return result;
}

GlyphMetrics Font::Glyph(char32_t codePoint, int pixelSize) {
    codePoint = ValidCodePoint(codePoint);
    pixelSize = ClampSize(pixelSize);
    // The size, at most 512, fits in the low 16 bits: 'A' (65) at 16 pixels gives 65 * 65536 + 16
    // = 4259856.
    uint64_t key = (uint64_t(codePoint) << 16) | uint64_t(pixelSize);
    if (auto it = face->glyphs.find(key); it != face->glyphs.end()) return it->second;
    GlyphMetrics result;
    FT_UInt index = FT_Get_Char_Index(face->face, codePoint);
    // An index of 0 still loads, so a lacking code point gets the box's metrics with present left
    // false. If loading fails, the zeros are cached.
    if (face->Select(pixelSize) && FT_Load_Glyph(face->face, index, FT_LOAD_DEFAULT) == 0) {
        const FT_Glyph_Metrics& m = face->face->glyph->metrics;
        result.advance = FromFixed(face->face->glyph->advance.x);
        result.bearing = {FromFixed(m.horiBearingX), FromFixed(m.horiBearingY)};
        result.size = {FromFixed(m.width), FromFixed(m.height)};
        result.present = index != 0;
    }
    face->glyphs.emplace(key, result);
    return result;
}

float Font::Kerning(char32_t left, char32_t right, int pixelSize) {
    if (!FT_HAS_KERNING(face->face)) return 0.0f;
    left = ValidCodePoint(left);
    right = ValidCodePoint(right);
    pixelSize = ClampSize(pixelSize);
    // 21 bits per code point and 10 for the size.
    uint64_t key = (uint64_t(left) << 31) | (uint64_t(right) << 10) | uint64_t(pixelSize);
    if (auto it = face->kerning.find(key); it != face->kerning.end()) return it->second;
    float result = 0.0f;
    FT_Vector delta{0, 0};
    if (face->Select(pixelSize) &&
        FT_Get_Kerning(face->face, FT_Get_Char_Index(face->face, left), FT_Get_Char_Index(face->face, right),
                       FT_KERNING_DEFAULT, &delta) == 0) {
        result = FromFixed(delta.x);
    }
    face->kerning.emplace(key, result);
    return result;
}

// Renders anew at each call, with no cache, and reports failures as errors where Glyph would
// return zeros.
Result<GlyphBitmap> Font::Rasterize(char32_t codePoint, int pixelSize) {
    codePoint = ValidCodePoint(codePoint);
    pixelSize = ClampSize(pixelSize);
    if (!face->Select(pixelSize)) return MakeError(fontName + ": cannot select size " + std::to_string(pixelSize));
    FT_UInt index = FT_Get_Char_Index(face->face, codePoint);
    if (FT_Error error = FT_Load_Glyph(face->face, index, FT_LOAD_DEFAULT | FT_LOAD_RENDER)) {
        return MakeError(fontName + ": " + FreeTypeError("glyph", error));
    }
    // The slot belongs to the face and is overwritten by the next glyph load, so everything needed
    // is copied out below.
    const FT_GlyphSlot slot = face->face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    GlyphBitmap result;
    result.width = static_cast<int>(bitmap.width);
    result.height = static_cast<int>(bitmap.rows);
    result.bearing = {slot->bitmap_left, slot->bitmap_top};
    result.advance = FromFixed(slot->advance.x);
    // A blank glyph such as a space has no pixels: coverage stays empty and the loop, format check
    // included, does not run.
    result.coverage.resize(size_t(result.width) * size_t(result.height));
    for (int row = 0; row < result.height; ++row) {
        // FreeType rows run top first; a negative pitch means the buffer itself is upside down.
        const unsigned char* source = bitmap.pitch >= 0
                                          ? bitmap.buffer + size_t(row) * size_t(bitmap.pitch)
                                          : bitmap.buffer + size_t(result.height - 1 - row) * size_t(-bitmap.pitch);
        // Flips the rows to bottom first: with a height of 3, source row 0 lands in target row 2.
        uint8_t* target = result.coverage.data() + size_t(result.height - 1 - row) * size_t(result.width);
        for (int x = 0; x < result.width; ++x) {
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                // Eight pixels to a byte, leftmost in the high bit: x = 10 reads byte 1 with mask
                // 0x20.
                target[x] = (source[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                target[x] = source[x];
            } else {
                return MakeError(fontName + ": unsupported glyph bitmap format");
            }
        }
    }
    return result;
}

}  // namespace Engine
