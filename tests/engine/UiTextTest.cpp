/*
 * Checks text handling from raw bytes to placed glyphs: UTF-8 conversion, font metrics and
 * rasterizing, line layout, caret lookup and the behaviour without a usable font. The layout tests
 * share a fixture that takes the default font from a Runtime's FontLibrary before the test body
 * runs. They reach the layout code either directly, through LayoutText and a rectangle, or through
 * a Text component under a Canvas. Expected positions are computed from the font's own metrics or
 * from a second layout. The last test builds its own Runtime, because it has to replace the font
 * sources before text asks for them.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Utf8.h"

namespace Engine {
namespace {

constexpr char32_t R = kReplacementCharacter;

// One replacement stands for the longest prefix that could still have become a valid character. E2
// 82 before "A" is such a prefix and gives one, while in E0 80 AF the 80 may not follow E0, so the
// three bytes give three.
TEST(UiUtf8, DecodesValidTextAndReplacesEachMalformedSequence) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string expected;
    } cases[] = {
        {"ascii", "abc", U"abc"},
        {"two bytes", "\xC3\xA9", U"\u00E9"},
        {"three bytes", "\xE2\x82\xAC", U"\u20AC"},
        {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"lone continuation", "a\x80z", {U'a', R, U'z'}},
        {"truncated at the end", "a\xC3", {U'a', R}},
        {"truncated four-byte at the end", "\xF0\x9F\x98", {R}},
        {"truncated before ascii",
         "\xE2\x82"
         "A",
         {R, U'A'}},
        {"overlong slash", "\xC0\xAF", {R, R}},
        {"overlong three-byte", "\xE0\x80\xAF", {R, R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"bad lead byte",
         "\xFF"
         "b",
         {R, U'b'}},
        {"new sequence inside", "\xE2\xC3\xA9", {R, U'\u00E9'}},
        {"NUL kept", std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeUtf8(c.bytes), c.expected) << c.name;
        // The count has to agree with the decoder on malformed input too: F0 9F 98 counts as one
        // code point and C0 AF as two.
        EXPECT_EQ(CountCodePoints(c.bytes), c.expected.size()) << c.name;
    }
    // Decoding at the end of the text returns the replacement and leaves the offset where it was.
    // The result looks like that of a malformed byte, so a decoding loop has to stop by comparing
    // the offset with the length.
    std::size_t offset = 3;
    EXPECT_EQ(DecodeUtf8("abc", offset), R);
    EXPECT_EQ(offset, 3u);
}

TEST(UiUtf8, ArbitraryBytesDecodeToValidCodePointsThatRoundTrip) {
    uint32_t seed = 12345;
    // A linear congruential generator on unsigned 32-bit values, where overflow simply wraps. With
    // the fixed seed every run tests the same strings, so a failure can be repeated.
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int round = 0; round < 2000; ++round) {
        // Lengths run from 0 to 11, so the empty string is among the inputs.
        std::string bytes(next() % 12, '\0');
        // The top byte is used because the low bits of such a generator repeat after short
        // periods.
        for (char& b : bytes) b = static_cast<char>(next() >> 24);
        std::u32string decoded = DecodeUtf8(bytes);
        // A decoded code point or replacement uses up at least one byte, so the text cannot have
        // more code points than the input had bytes.
        ASSERT_LE(decoded.size(), bytes.size());
        for (char32_t c : decoded) ASSERT_FALSE((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF);
        // Replacements encode to valid UTF-8 and decode to themselves, so the second pass is
        // stable even when the first input was malformed.
        ASSERT_EQ(DecodeUtf8(EncodeUtf8(decoded)), decoded);
        // Input without a replacement decoded as it was: valid UTF-8 comes back byte for byte.
        if (decoded.find(R) == std::u32string::npos) {
            ASSERT_EQ(EncodeUtf8(decoded), bytes);
        }
    }
}

TEST(UiUtf8, EncodesRoundTripAndReplacesInvalidCodePoints) {
    // One character each of the one, two, three and four byte forms.
    const std::u32string text = U"a\u00E9\u20AC\U0001F600";
    EXPECT_EQ(DecodeUtf8(EncodeUtf8(text)), text);
    // A surrogate and a value past U+10FFFF each become EF BF BD, the encoding of U+FFFD, hence
    // six bytes.
    EXPECT_EQ(EncodeUtf8(std::u32string{0xD800, 0x110000}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

struct UiText : ::testing::Test {
    Runtime runtime;
    std::shared_ptr<Font> font;

    // A fatal failure here makes GoogleTest skip the test body, so the tests may use the font
    // without a null check.
    void SetUp() override {
        auto loaded = runtime.GetService<FontLibrary>().Default();
        ASSERT_TRUE(loaded) << loaded.error().message << " (scripts/setup installs fonts-dejavu-core)";
        font = *loaded;
    }

    // The rectangle's width decides where lines wrap and its height how many are kept, so tests
    // that count wrapped lines pass a generous height.
    TextLayout Lay(std::string_view text, Rect rect, TextSettings settings = {}) {
        return LayoutText(text, font.get(), settings, rect);
    }

    // Builds a new canvas for every call, with the text object as its child. The size becomes the
    // sizeDelta of the text's RectTransform.
    Text& AddText(std::string content, glm::vec2 size) {
        SceneObject& root = runtime.CreateObject("canvas");
        root.AddComponent<Canvas>();
        SceneObject& object = runtime.CreateObject("text", &root.transform());
        object.AddComponent<RectTransform>().sizeDelta = size;
        return object.AddComponent<Text>(std::move(content));
    }
};

TEST_F(UiText, MetricsComeFromTheFont) {
    EXPECT_EQ(font->familyName(), "DejaVu Sans");
    FaceMetrics metrics = font->Metrics(14);
    EXPECT_GT(metrics.ascender, 0.0f);
    // The descender lies below the baseline and is negative, so ascender minus descender is the
    // full extent of the face.
    EXPECT_LT(metrics.descender, 0.0f);
    EXPECT_GT(metrics.lineHeight, 0.6f * (metrics.ascender - metrics.descender));
    EXPECT_GT(font->Metrics(28).lineHeight, 1.8f * metrics.lineHeight);

    Text& text = AddText("WW", {500, 100});
    float wide = text.preferredWidth();
    // Assigning the field is enough: the next preferredWidth has to measure the new content
    // without a refresh call.
    text.text = "ii";
    float narrow = text.preferredWidth();
    EXPECT_GT(wide, 2.0f * narrow);
    // The font size is not set on the component, so the 14 here has to match its default.
    EXPECT_NEAR(wide, 2.0f * font->Glyph(U'W', 14).advance, 1e-3f);

    // Kerning pulls the pair together.
    ASSERT_TRUE(font->hasKerning());
    TextSettings large;
    large.fontSize = 32;
    float pair = Lay("AV", {0, 0, 500, 100}, large).size.x;
    EXPECT_LT(pair, font->Glyph(U'A', 32).advance + font->Glyph(U'V', 32).advance);
}

TEST_F(UiText, WrapsOnRealWidthsAndKeepsWordsWhole) {
    const std::string sentence = "Design your cape and elytra, then export the pack for Bedrock";
    struct Case {
        float width;
    } cases[] = {{1000}, {300}, {150}, {90}};
    // The widths shrink from case to case, so the line count may not fall. After the loop this
    // holds the count for the narrowest width, 90, which is checked below.
    int previousLines = 0;
    for (const Case& c : cases) {
        TextLayout layout = Lay(sentence, {0, 0, c.width, 1000});
        int lines = static_cast<int>(layout.lines.size());
        EXPECT_GE(lines, previousLines) << c.width;
        previousLines = lines;
        std::u32string rebuilt;
        for (const TextLine& line : layout.lines) {
            EXPECT_LE(line.width, c.width + 1e-3f) << c.width;
            // A line refers to its glyphs as a range in the layout's shared array. Joined in
            // order, the ranges must give the whole sentence, so a break neither loses nor repeats
            // a character.
            for (int g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
                rebuilt += layout.glyphs[size_t(g)].codePoint;
            }
            // Every line but the last ends with the space it broke at.
            if (&line != &layout.lines.back()) {
                EXPECT_EQ(rebuilt.back(), U' ') << c.width;
            }
        }
        EXPECT_EQ(rebuilt, DecodeUtf8(sentence)) << c.width;
    }
    EXPECT_EQ(Lay(sentence, {0, 0, 1000, 1000}).lines.size(), 1u);
    EXPECT_GE(previousLines, 6);

    // A word wider than the line breaks between letters.
    TextLayout word = Lay("Supercalifragilistic", {0, 0, 40, 1000});
    EXPECT_GT(word.lines.size(), 2u);
    for (const TextLine& line : word.lines) EXPECT_LE(line.width, 40.0f + 1e-3f);

    // The component is only 20 high, too low for the wrapped sentence. The preferred height must
    // ignore that and match a layout with ample height.
    Text& text = AddText(sentence, {150, 20});
    EXPECT_NEAR(text.preferredHeight(),
                float(Lay(sentence, {0, 0, 150, 1000}).lines.size()) * text.Layout().lineAdvance, 1e-3f);
}

TEST_F(UiText, AlignsTruncatesAndOverflows) {
    const Rect box{10, 20, 200, 100};
    struct Case {
        TextAnchor anchor;
        float left;      // of the line, as a fraction of the free width
        float topSpace;  // above the block, as a fraction of the free height
    } cases[] = {{TextAnchor::UpperLeft, 0, 0}, {TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::LowerRight, 1, 1}};
    for (const Case& c : cases) {
        TextSettings settings;
        settings.alignment = c.anchor;
        TextLayout layout = Lay("Hello", box, settings);
        const TextLine& line = layout.lines[0];
        EXPECT_NEAR(line.left, box.x + (box.width - line.width) * c.left, 1e-3f);
        // The y axis points up: the box's top is 20 + 100 = 120, and the first baseline lies one
        // ascender below the top of the block.
        float blockTop = box.yMax() - (box.height - layout.size.y) * c.topSpace;
        EXPECT_NEAR(line.baseline, blockTop - layout.ascender, 1.0f);
        EXPECT_NEAR(layout.glyphs[0].pen.x, line.left, 1e-3f);
    }

    const std::string five = "one\ntwo\nthree\nfour\nfive";
    TextSettings settings;
    float lineAdvance = font->Metrics(settings.fontSize).lineHeight;
    // A height of 2.5 lines holds two whole lines. The third would fit only in part, so it is
    // dropped and the layout is marked as truncated.
    TextLayout cut = Lay(five, {0, 0, 200, 2.5f * lineAdvance}, settings);
    EXPECT_EQ(cut.lines.size(), 2u);
    EXPECT_TRUE(cut.truncated);
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_EQ(Lay(five, {0, 0, 200, 2.5f * lineAdvance}, settings).lines.size(), 5u);
    settings.horizontalOverflow = HorizontalWrapMode::Overflow;
    TextLayout wide = Lay("a long line that does not fit", {0, 0, 30, 100}, settings);
    EXPECT_EQ(wide.lines.size(), 1u);
    EXPECT_GT(wide.size.x, 30.0f);
}

TEST_F(UiText, CaretPositionsAndHitIndicesAgree) {
    // Indices 0 to 5 lie on the first line, with 5 just before the line break. The second line
    // starts at 6, and 8 is the end of the text.
    TextLayout layout = Lay("ab cd\nef", {0, 0, 1000, 100});
    ASSERT_EQ(layout.lines.size(), 2u);
    float previousX = -1.0f;
    for (int index = 0; index <= 5; ++index) {
        glm::vec2 caret = layout.CaretPosition(index);
        EXPECT_GT(caret.x, previousX) << index;
        EXPECT_EQ(caret.y, layout.lines[0].baseline) << index;
        // The point is nudged half a unit right and three up from the caret, which must not tip
        // the hit to the neighbouring index.
        EXPECT_EQ(layout.IndexAt(caret + glm::vec2(0.5f, 3.0f)), index) << index;
        previousX = caret.x;
    }
    EXPECT_EQ(layout.CaretPosition(6).y, layout.lines[1].baseline);
    EXPECT_EQ(layout.CaretPosition(8).x, layout.lines[1].penEnd);
    // Points far outside a line give its nearest end: 6 on the left and 8 on the right.
    EXPECT_EQ(layout.IndexAt({-50, layout.lines[1].baseline}), 6);
    EXPECT_EQ(layout.IndexAt({5000, layout.lines[1].baseline}), 8);
}

TEST_F(UiText, RasterizesCoverageBottomRowFirst) {
    auto glyph = font->Rasterize(U'T', 32);
    ASSERT_TRUE(glyph) << glyph.error().message;
    ASSERT_GT(glyph->width, 0);
    ASSERT_GT(glyph->height, 0);
    EXPECT_EQ(glyph->coverage.size(), size_t(glyph->width) * size_t(glyph->height));
    auto rowCoverage = [&](int row) {
        int sum = 0;
        for (int x = 0; x < glyph->width; ++x) sum += glyph->coverage[size_t(row) * size_t(glyph->width) + size_t(x)];
        return sum;
    };
    // The bar of the T is the top row, stored last.
    EXPECT_GT(rowCoverage(glyph->height - 1), 3 * rowCoverage(0));
    EXPECT_NEAR(float(glyph->bearing.y), font->Glyph(U'T', 32).bearing.y, 1.0f);

    auto icons = runtime.GetService<FontLibrary>().Icons();
    ASSERT_TRUE(icons) << icons.error().message << " (scripts/setup installs fonts-font-awesome)";
    EXPECT_TRUE((*icons)->HasGlyph(0xF0C7));  // floppy disk
    // The code point is in the Unicode private use area, so an icon must be drawn with the icon
    // font and not with the text font.
    EXPECT_FALSE(font->HasGlyph(0xF0C7));
}

TEST(UiFont, MissingOrBrokenFontsAreErrorValues) {
    EXPECT_FALSE(Font::Load("/nonexistent/font.ttf"));
    EXPECT_FALSE(Font::FromMemory({1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_FALSE(Font::FromMemory({}));
}

TEST(UiFont, TextWithoutAUsableFontUsesFallbackMetricsAndLogsOnce) {
    Runtime runtime;
    auto& library = runtime.GetService<FontLibrary>();
    library.SetResources(Resources({}));
    library.SetSources({"fonts/none.ttf", "/nonexistent/none.ttf"}, {"", ""});
    // The sources are replaced and the capture is opened before the first font lookup, so both
    // errors fall inside the capture.
    Log::Capture log;
    SceneObject& root = runtime.CreateObject("canvas");
    root.AddComponent<Canvas>();
    SceneObject& object = runtime.CreateObject("text", &root.transform());
    object.AddComponent<RectTransform>().sizeDelta = {50, 200};
    Text& text = object.AddComponent<Text>("abc def ghi");
    text.fontSize = 20;

    EXPECT_EQ(text.ResolvedFont(), nullptr);
    EXPECT_NEAR(text.preferredWidth(), 11 * 10.0f, 1e-3f);  // half the size per code point
    // At 10 units a code point, "abc" takes 30 and "abc def" 70, more than the 50 available, so
    // each word gets its own line.
    EXPECT_EQ(text.Layout().lines.size(), 3u);
    EXPECT_GT(text.Layout().glyphs[0].quad.width, 0.0f);
    EXPECT_FALSE(library.Default());
    EXPECT_FALSE(library.Icons());
    EXPECT_EQ(log.Count(Log::Level::Error), 2u);  // once for each font, however often asked
    EXPECT_TRUE(log.Contains(Log::Level::Error, "/nonexistent/none.ttf"));
}

}  // namespace
}  // namespace Engine
