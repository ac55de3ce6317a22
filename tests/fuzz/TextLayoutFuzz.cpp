// Texts shown in the UI come from outside (typed names, the remote configuration): any bytes must
// lay out into consistent lines and glyphs, with carets and hit indices in range.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/TextLayout.h"

namespace {

// The font is loaded on first use and kept for the whole process. If loading fails this gives
// null, and the layout then runs without a font.
Engine::Font* TextFont() {
    static std::shared_ptr<Engine::Font> font = [] {
        Engine::Log::SetEnabled(false);
        auto loaded = Engine::Font::Load(Engine::FontLibrary::DefaultSource().systemFile);
        return loaded ? *loaded : nullptr;
    }();
    return font.get();
}

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

// The first four bytes choose the settings and the rest is the text, so shorter inputs are
// skipped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    Engine::TextSettings settings;
    // Sizes run from 1 to 96. The top bit of this byte also picks the null font below: 200 gives
    // size 9 and no font.
    settings.fontSize = 1 + data[0] % 96;
    // This byte serves four settings. 0x35 gives anchor 8, overflow both ways and a line spacing
    // of 0.5.
    settings.alignment = static_cast<Engine::TextAnchor>(data[1] % 9);
    settings.horizontalOverflow =
        data[1] & 0x10 ? Engine::HorizontalWrapMode::Overflow : Engine::HorizontalWrapMode::Wrap;
    settings.verticalOverflow =
        data[1] & 0x20 ? Engine::VerticalWrapMode::Overflow : Engine::VerticalWrapMode::Truncate;
    settings.lineSpacing = 0.5f + (data[1] >> 6) * 0.5f;
    // Sides run from 0 to 510 in steps of 2, so empty rectangles are tried as well.
    Engine::Rect rect{0, 0, float(data[2]) * 2.0f, float(data[3]) * 2.0f};
    std::string_view text(reinterpret_cast<const char*>(data + 4), size - 4);

    Engine::Font* font = data[0] & 0x80 ? nullptr : TextFont();
    Engine::TextLayout layout = Engine::LayoutText(text, font, settings, rect);

    // Even an empty text must have a line.
    Check(!layout.lines.empty());
    // A code point takes at least one byte, so there can't be more of them than bytes.
    Check(layout.codePointCount >= 0 && size_t(layout.codePointCount) <= text.size());
    for (const Engine::TextLine& line : layout.lines) {
        Check(line.firstGlyph >= 0 && line.glyphCount >= 0);
        Check(size_t(line.firstGlyph) + size_t(line.glyphCount) <= layout.glyphs.size());
        // Equal indices are allowed, as on an empty line.
        Check(0 <= line.firstIndex && line.firstIndex <= line.endIndex && line.endIndex <= layout.codePointCount);
    }
    for (const Engine::LaidOutGlyph& glyph : layout.glyphs) {
        Check(glyph.index >= 0 && glyph.index < layout.codePointCount);
        Check(glyph.line >= 0 && size_t(glyph.line) < layout.lines.size());
    }
    // Start, middle and end; all three are 0 for an empty text. The index that comes back need
    // only be in range, not the one asked for.
    for (int index : {0, layout.codePointCount / 2, layout.codePointCount}) {
        glm::vec2 caret = layout.CaretPosition(index);
        int back = layout.IndexAt(caret);
        Check(back >= 0 && back <= layout.codePointCount);
    }
    return 0;
}
