#pragma once
// Lines and glyph positions of a text inside a rectangle, from a font's real metrics, for drawing,
// hit areas, carets and preferred sizes.
//
// Positions are in the rectangle's own space (canvas units for UI text, y up). The font is asked
// for metrics at fontSize pixels, so one canvas unit is one font pixel. Only '\n' breaks a line
// ('\r' is skipped); wrapping breaks after spaces and, inside a word wider than the line, between
// characters. A null font lays out with fallback metrics: every code point advances half the
// font size, so text still has size and hit areas when no font could be loaded.

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/Rect.h"
#include "engine/ui/TextAnchor.h"

namespace Engine {

class Font;

enum class HorizontalWrapMode { Wrap, Overflow };
// Truncate drops the lines that end below the rectangle, but always keeps the first one.
enum class VerticalWrapMode { Truncate, Overflow };

struct TextSettings {
    int fontSize = 14;
    float lineSpacing = 1.0f;  // times the font's line height
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

    friend bool operator==(const TextSettings&, const TextSettings&) = default;
};

struct LaidOutGlyph {
    char32_t codePoint = 0;
    int index = 0;  // of the code point in the text
    int line = 0;
    glm::vec2 pen{0.0f};  // origin on the baseline
    float advance = 0.0f;
    Rect quad;  // where its bitmap goes; no area for blanks
};

struct TextLine {
    int firstGlyph = 0;
    int glyphCount = 0;
    // Code points of the text on this line, [firstIndex, endIndex): trailing spaces included, the
    // line break not.
    int firstIndex = 0;
    int endIndex = 0;
    float left = 0.0f;      // x where the line starts
    float width = 0.0f;     // without trailing spaces
    float penEnd = 0.0f;    // x after the last glyph, spaces included
    float baseline = 0.0f;  // y
};

struct TextLayout {
    std::vector<LaidOutGlyph> glyphs;
    std::vector<TextLine> lines;  // at least one, even for empty text
    int codePointCount = 0;
    float ascender = 0.0f;
    float descender = 0.0f;    // negative
    float lineAdvance = 0.0f;  // baseline to baseline, line spacing included
    glm::vec2 size{0.0f};      // widest line, and the lines' height (lines * lineAdvance)
    bool truncated = false;    // lines were dropped

    // The caret before code point index (the text's end for codePointCount), on the baseline.
    glm::vec2 CaretPosition(int index) const;
    // The caret index nearest to a point in the rectangle's space.
    int IndexAt(glm::vec2 point) const;
};

TextLayout LayoutText(std::string_view text, Font* font, const TextSettings& settings, const Rect& rect);

}  // namespace Engine
