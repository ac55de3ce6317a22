/*
 * Lays out text in two passes. The first decodes it and breaks it into lines, with pens relative
 * to the line start and quads relative to the pen; the second drops lines that do not fit, aligns
 * the rest and makes those positions absolute. The caret queries then read the finished lines and
 * glyphs. Indices count code points of the whole text, including characters that get no glyph,
 * whereas glyph numbers count only what was placed. Y grows upwards, so later lines have lower
 * baselines.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Utf8.h"

namespace Engine {

namespace {

// Slack for widths that equal the line width up to rounding.
constexpr float kFitSlack = 1e-3f;
constexpr int kTabSpaces = 4;

// 0x3000 is the ideographic space. A no-break space is not listed, so it never offers a break.
bool IsBreakingSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Metrics from the font, or the fallback when there is none.
struct MetricSource {
    Font* font;
    int pixelSize;

    FaceMetrics Face() const {
        float size = static_cast<float>(pixelSize);
        // Without a font, size 20 gives ascender 16, descender -4 and line height 20.
        return font ? font->Metrics(pixelSize) : FaceMetrics{0.8f * size, -0.2f * size, size};
    }

    GlyphMetrics Glyph(char32_t c) const {
        bool tab = c == U'\t';
        GlyphMetrics glyph = font ? font->Glyph(tab ? U' ' : c, pixelSize) : Fallback(tab ? U' ' : c);
        if (tab) {
            glyph.advance *= kTabSpaces;
            // A tab only advances; it has nothing to draw.
            glyph.size = glm::vec2(0.0f);
        }
        return glyph;
    }

    float Kerning(char32_t left, char32_t right) const {
        // A left character of 0 marks the start of a line, where there is no pair to kern.
        return font && left != 0 ? font->Kerning(left, right, pixelSize) : 0.0f;
    }

    GlyphMetrics Fallback(char32_t c) const {
        float size = static_cast<float>(pixelSize);
        GlyphMetrics glyph;
        glyph.advance = 0.5f * size;
        if (!IsBreakingSpace(c)) {
            glyph.bearing = {0.05f * size, 0.7f * size};
            glyph.size = {0.4f * size, 0.7f * size};
        }
        return glyph;
    }
};

// endIndex is exclusive: the index of the newline, the end of the text, or the next line's
// firstIndex at a wrap. An empty line still has an entry, with a firstGlyph shared with the line
// after it.
struct RawLine {
    int firstGlyph;
    int firstIndex;
    int endIndex;
};

}  // namespace

TextLayout LayoutText(std::string_view text, Font* font, const TextSettings& settings, const Rect& rect) {
    TextLayout out;
    MetricSource metrics{font, std::clamp(settings.fontSize, 1, Font::kMaxPixelSize)};
    FaceMetrics face = metrics.Face();
    // Written as a negation so that NaN is caught as well as zero and negative heights.
    if (!(face.lineHeight > 0.0f)) {
        metrics.font = nullptr;  // a face without usable metrics lays out like no font
        face = metrics.Face();
    }
    out.ascender = face.ascender;
    out.descender = face.descender;
    out.lineAdvance = face.lineHeight * std::max(0.0f, settings.lineSpacing);

    const std::u32string codePoints = DecodeUtf8(text);
    const int count = static_cast<int>(codePoints.size());
    out.codePointCount = count;
    const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;

    // Pass 1: break into lines; pen x relative to the line start, quads relative to the pen.
    std::vector<LaidOutGlyph>& glyphs = out.glyphs;
    std::vector<RawLine> raw;
    int lineStart = 0;
    int lineFirstIndex = 0;
    int lastBreak = -1;  // glyph after which this line may break
    float penX = 0.0f;
    char32_t previous = 0;
    // The extra step at count closes the last line, so empty text yields one empty line and a
    // trailing newline yields another.
    for (int i = 0; i <= count; ++i) {
        if (i == count || codePoints[i] == U'\n') {
            raw.push_back({lineStart, lineFirstIndex, i});
            lineStart = static_cast<int>(glyphs.size());
            lineFirstIndex = i + 1;
            lastBreak = -1;
            penX = 0.0f;
            previous = 0;
            continue;
        }
        char32_t c = codePoints[i];
        // Skipped without a glyph, but its index still counts.
        if (c == U'\r') continue;
        GlyphMetrics glyph = metrics.Glyph(c);
        float x = penX + metrics.Kerning(previous, c);
        bool blank = IsBreakingSpace(c);
        // Spaces may hang past the edge; anything else that does not fit starts a new line,
        // taking the partial word with it when the line has a space to break at.
        while (wrap && !blank && static_cast<int>(glyphs.size()) > lineStart &&
               x + glyph.advance > rect.width + kFitSlack) {
            // With width 50 and glyphs 10 wide, "aaa bbbb" overflows at the second b: the split is
            // glyph 4, the first b moves from 40 to 0 and the second lands at 10. If the moved
            // part still does not fit, the loop runs again with no break left and splits before
            // the current glyph. A line must hold a glyph before it can split, so the loop ends
            // even at width 0.
            int split = lastBreak >= lineStart ? lastBreak + 1 : static_cast<int>(glyphs.size());
            bool movesGlyphs = split < static_cast<int>(glyphs.size());
            int nextFirstIndex = movesGlyphs ? glyphs[split].index : i;
            raw.push_back({lineStart, lineFirstIndex, nextFirstIndex});
            // When only the current glyph moves, its x includes the kerning, so it starts exactly
            // at 0.
            float shift = movesGlyphs ? glyphs[split].pen.x : x;
            for (size_t k = size_t(split); k < glyphs.size(); ++k) {
                glyphs[k].pen.x -= shift;
                glyphs[k].line = static_cast<int>(raw.size());
            }
            x -= shift;
            lineStart = split;
            lineFirstIndex = nextFirstIndex;
            lastBreak = -1;
        }
        LaidOutGlyph placed;
        placed.codePoint = c;
        placed.index = i;
        placed.line = static_cast<int>(raw.size());
        placed.pen = {x, 0.0f};
        placed.advance = glyph.advance;
        // The bearing's y is the glyph's top above the baseline; subtracting the height gives the
        // quad's lower edge.
        placed.quad = {glyph.bearing.x, glyph.bearing.y - glyph.size.y, glyph.size.x, glyph.size.y};
        glyphs.push_back(placed);
        penX = x + glyph.advance;
        previous = c;
        if (blank) lastBreak = static_cast<int>(glyphs.size()) - 1;
    }

    // Pass 2: drop what does not fit below, then align lines and glyphs in the rectangle.
    int kept = static_cast<int>(raw.size());
    if (settings.verticalOverflow == VerticalWrapMode::Truncate && out.lineAdvance > 0.0f) {
        // Height 50 with advance 16 fits 3 lines. The clamp below keeps at least one line even in
        // a rectangle too low for it.
        int fit = static_cast<int>(std::floor((rect.height + kFitSlack) / out.lineAdvance));
        kept = std::clamp(fit, 1, kept);
    }
    if (kept < static_cast<int>(raw.size())) {
        out.truncated = true;
        // Cuts the glyphs at the first dropped line, so it must read that entry before raw
        // shrinks.
        glyphs.resize(size_t(raw[size_t(kept)].firstGlyph));
        raw.resize(size_t(kept));
    }

    const glm::vec2 align = AlignmentFraction(settings.alignment);
    const float blockHeight = static_cast<float>(kept) * out.lineAdvance;
    // Height 100 with a block of 40 and middle alignment starts 30 below the top edge. A block
    // taller than the rectangle makes the difference negative and sticks out above when centred.
    const float top = rect.yMax() - (rect.height - blockHeight) * align.y;
    // Glyphs sit centred in their line's slot, so extra line spacing is shared above and below.
    const float firstBaseline = top - (out.lineAdvance - (face.ascender - face.descender)) * 0.5f - face.ascender;
    float widest = 0.0f;
    for (size_t l = 0; l < raw.size(); ++l) {
        TextLine line;
        line.firstGlyph = raw[l].firstGlyph;
        line.glyphCount =
            (l + 1 < raw.size() ? raw[l + 1].firstGlyph : static_cast<int>(glyphs.size())) - line.firstGlyph;
        line.firstIndex = raw[l].firstIndex;
        line.endIndex = raw[l].endIndex;
        float end = 0.0f;
        for (int g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
            const LaidOutGlyph& glyph = glyphs[size_t(g)];
            end = glyph.pen.x + glyph.advance;
            // Trailing spaces count towards end but not towards width, so they do not shift
            // aligned text, yet the caret can stand after them.
            if (!IsBreakingSpace(glyph.codePoint)) line.width = end;
        }
        line.baseline = firstBaseline - static_cast<float>(l) * out.lineAdvance;
        line.left = rect.x + (rect.width - line.width) * align.x;
        line.penEnd = line.left + end;
        for (int g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
            LaidOutGlyph& glyph = glyphs[size_t(g)];
            // The pen becomes absolute first, since the quad is then moved by it.
            glyph.pen = {line.left + glyph.pen.x, line.baseline};
            glyph.quad.x += glyph.pen.x;
            glyph.quad.y += glyph.pen.y;
        }
        widest = std::max(widest, line.width);
        out.lines.push_back(line);
    }
    out.size = {widest, blockHeight};
    return out;
}

glm::vec2 TextLayout::CaretPosition(int index) const {
    if (lines.empty()) return glm::vec2(0.0f);
    index = std::clamp(index, 0, codePointCount);
    // At a wrap the index ends one line and starts the next: the caret goes to the next.
    const TextLine* chosen = nullptr;
    for (const TextLine& line : lines) {
        // Both ends are inclusive, so an index at a wrap matches two lines; the search stops early
        // only when the index lies before the line's end. An index on a newline matches just the
        // line it closes.
        if (index < line.firstIndex || index > line.endIndex) continue;
        chosen = &line;
        if (index < line.endIndex) break;
    }
    if (!chosen) return {lines.back().penEnd, lines.back().baseline};  // in a truncated line
    for (int g = chosen->firstGlyph; g < chosen->firstGlyph + chosen->glyphCount; ++g) {
        if (glyphs[size_t(g)].index == index) return {glyphs[size_t(g)].pen.x, chosen->baseline};
    }
    // Reached for indices without a glyph, such as the end of the line.
    return {chosen->penEnd, chosen->baseline};
}

int TextLayout::IndexAt(glm::vec2 point) const {
    if (lines.empty()) return 0;
    const float middle = (ascender + descender) * 0.5f;
    const TextLine* nearest = &lines.front();
    for (const TextLine& line : lines) {
        // The strict comparison gives ties to the earlier line, and points above or below the text
        // snap to the nearest line.
        if (std::abs(point.y - (line.baseline + middle)) < std::abs(point.y - (nearest->baseline + middle))) {
            nearest = &line;
        }
    }
    for (int g = nearest->firstGlyph; g < nearest->firstGlyph + nearest->glyphCount; ++g) {
        const LaidOutGlyph& glyph = glyphs[size_t(g)];
        // The caret goes to the nearer side: for a glyph at 20 with advance 10, x 24 gives its own
        // index and x 26 moves on to the next.
        if (point.x < glyph.pen.x + glyph.advance * 0.5f) return glyph.index;
    }
    return nearest->endIndex;
}

}  // namespace Engine
