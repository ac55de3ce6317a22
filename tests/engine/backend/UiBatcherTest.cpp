/*
 * Checks the triangles that UiBatcher makes from the event system's draw list. A test adds widgets
 * to a canvas, steps the runtime once so they are laid out, then builds and reads the result. All
 * widgets share one vertex array, which runs divide by texture. Glyphs come from the atlas page
 * and carry coverage 1, while images carry 0, so text needs no run of its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/backend/GlyphAtlas.h"
#include "engine/backend/UiBatcher.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {
namespace {

struct UiBatcherTest : ::testing::Test {
    Runtime runtime;
    EventSystem& events = runtime.GetService<EventSystem>();
    Canvas* canvas = nullptr;
    UiBatcher batcher;
    GlyphAtlas atlas;

    void SetUp() override {
        canvas = &runtime.CreateObject("canvas").AddComponent<Canvas>();
        canvas->constantScale = 2.0f;  // two screen pixels per canvas unit
    }

    // Anchors and pivot both sit at the bottom left, so position is the widget's lower left corner
    // in canvas units. Twice that value is its place on screen.
    template <typename T, typename... Args>
    T& Add(glm::vec2 position, glm::vec2 size, Args&&... args) {
        SceneObject& object = runtime.CreateObject("widget", &canvas->transform());
        auto& rect = object.AddComponent<RectTransform>();
        rect.SetAnchors({0, 0}, {0, 0});
        rect.pivot = {0, 0};
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        return object.AddComponent<T>(std::forward<Args>(args)...);
    }

    const EventSystem::DrawItem& ItemOf(const Graphic& graphic) {
        for (const auto& item : events.GraphicsInDrawOrder()) {
            if (item.graphic == &graphic) return item;
        }
        // The function must return a reference even after reporting the failure, so it falls back
        // to the first item.
        ADD_FAILURE() << "not drawn";
        return events.GraphicsInDrawOrder().front();
    }

    void Build() { batcher.Build(events.GraphicsInDrawOrder(), atlas); }
};

TEST_F(UiBatcherTest, ImagesDrawTheirTrianglesOnScreen) {
    auto texture = std::make_shared<Texture>(8, 4);
    auto& plain = Add<Image>({10, 20}, {30, 40});
    plain.color = {1.0f, 0.5f, 0.25f, 0.5f};
    plain.tint = {0.5f, 1.0f, 1.0f, 1.0f};
    auto& sprite = Add<Image>({50, 20}, {40, 40}, Sprite{texture, {2, 0, 4, 4}});
    sprite.preserveAspect = true;
    auto& filled = Add<Image>({100, 20}, {40, 40});
    filled.type = Image::Type::Filled;
    filled.fillMethod = Image::FillMethod::Radial360;
    filled.SetFillAmount(0.6f);

    runtime.Step(0.0f);
    Build();
    const auto& vertices = batcher.vertices();
    // Runs on across all three images, which proves that they follow each other in draw order
    // without gaps. The check after the loop proves that nothing comes after them.
    size_t next = 0;
    for (const Image* image : {&plain, &sprite, &filled}) {
        const RectMapping& toScreen = ItemOf(*image).placement.toScreen;
        auto triangles = image->Triangles();
        ASSERT_LE(next + triangles.size(), vertices.size());
        for (const Image::Vertex& expected : triangles) {
            const UiBatcher::Vertex& v = vertices[next++];
            // The expected shape comes from the image itself, so this tests the mapping to the
            // screen and not how sprites or radial fills are cut.
            EXPECT_EQ(v.position, toScreen.Apply(expected.position));
            EXPECT_EQ(v.uv, expected.uv);
            EXPECT_EQ(v.color, image->drawColor().ToColor32());
            EXPECT_EQ(v.coverage, 0.0f);
        }
    }
    EXPECT_EQ(next, vertices.size());
    // Canvas units are two pixels each.
    EXPECT_EQ(vertices[0].position, glm::vec2(20, 40));
}

TEST_F(UiBatcherTest, RunsBreakOnlyWhereTheTextureChanges) {
    auto first = std::make_shared<Texture>(2, 2);
    auto second = std::make_shared<Texture>(2, 2);
    Add<Image>({0, 0}, {10, 10});
    Add<Text>({0, 10}, {100, 20}, "ab");
    Add<Image>({0, 30}, {10, 10}, Sprite::Whole(first));
    Add<Text>({0, 40}, {100, 20}, "cd");  // text takes no texture of its own
    Add<Image>({0, 60}, {10, 10}, Sprite::Whole(first));
    Add<Image>({0, 70}, {10, 10});
    Add<Image>({0, 80}, {10, 10}, Sprite::Whole(second));
    Add<Image>({0, 90}, {10, 10}, Sprite::Whole(std::make_shared<Texture>()));  // no pixels: plain

    runtime.Step(0.0f);
    Build();
    const auto& runs = batcher.runs();
    // Eight widgets make five runs. Plain images need a run without texture, but text joins
    // whichever run is open: the first text extends the untextured run, and the second lets both
    // images with the first texture stay in one.
    const std::vector<const Texture*> expected{nullptr, first.get(), nullptr, second.get(), nullptr};
    ASSERT_EQ(runs.size(), expected.size());
    uint32_t covered = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].texture.get(), expected[i]) << "run " << i;
        // Runs must cover the vertex array end to end: each starts where the one before it
        // stopped, and the last stops at the array's size.
        EXPECT_EQ(runs[i].first, covered);
        EXPECT_GT(runs[i].count, 0u);
        covered += runs[i].count;
    }
    EXPECT_EQ(covered, batcher.vertices().size());
}

TEST_F(UiBatcherTest, GlyphsAreRasterisedAtTheirScreenSizeOnWholePixels) {
    // At scale 2 the x of 10.25 becomes 20.5 pixels, so the text starts between two pixels and the
    // rounding has something to do.
    auto& text = Add<Text>({10.25f, 10}, {200, 40}, "Dorvane");
    text.fontSize = 14;
    text.color = {1.0f, 1.0f, 0.0f, 1.0f};
    std::shared_ptr<Font> font = text.ResolvedFont();
    ASSERT_NE(font, nullptr) << "scripts/setup installs fonts-dejavu-core";

    runtime.Step(0.0f);
    Build();
    const auto& vertices = batcher.vertices();
    ASSERT_EQ(vertices.size(), 7u * 6u);  // one quad per letter
    Rect screen = ItemOf(text).screenRect;
    for (size_t q = 0; q < 7; ++q) {
        char32_t letter = U"Dorvane"[q];
        const GlyphAtlas::Glyph* glyph = atlas.Find({font.get(), letter, 28});
        ASSERT_NE(glyph, nullptr) << "rasterised at 14 x 2 pixels";
        const UiBatcher::Vertex& corner = vertices[q * 6];  // bottom-left
        // The third of the quad's six vertices is the corner diagonally across from the first.
        const UiBatcher::Vertex& opposite = vertices[q * 6 + 2];
        EXPECT_EQ(corner.position, glm::round(corner.position));
        // The quad is exactly as large as the glyph's bitmap, so one texel lands on one pixel.
        EXPECT_EQ(opposite.position - corner.position, glm::vec2(glyph->width, glyph->height));
        EXPECT_EQ(corner.uv * float(GlyphAtlas::kSize), glm::vec2(glyph->x, glyph->y));
        EXPECT_EQ(corner.coverage, 1.0f);
        EXPECT_EQ(corner.color, Color32(255, 255, 0, 255));
        // Half a pixel is added to test the centre of the corner pixel, as the corner itself may
        // lie right on the edge.
        EXPECT_TRUE(screen.Contains(corner.position + glm::vec2(0.5f))) << "letter " << q;
    }
}

TEST_F(UiBatcherTest, AnAtlasOverflowMidFrameRepacksTheFrame) {
    auto& text = Add<Text>({0, 0}, {1000, 200}, "ABCDEFGHIJ");
    text.fontSize = 50;  // 100 pixels on screen
    text.horizontalOverflow = HorizontalWrapMode::Overflow;
    std::shared_ptr<Font> font = text.ResolvedFont();
    ASSERT_NE(font, nullptr);
    // All but one slot of the page taken by glyphs of another frame.
    GlyphBitmap filler{100, 100, {0, 0}, 0.0f, std::vector<uint8_t>(100 * 100, 7)};
    int taken = 0;
    int perSide = GlyphAtlas::kSize / (100 + GlyphAtlas::kPadding);
    // Leaves one free slot of perSide x perSide, so the page runs out of room while the ten
    // letters are being added. The null font in the key keeps these entries apart from the real
    // glyphs.
    while (taken + 1 < perSide * perSide) {
        ASSERT_NE(atlas.Insert({nullptr, char32_t(taken), 1}, filler), nullptr);
        ++taken;
    }
    ASSERT_FALSE(atlas.full());

    runtime.Step(0.0f);
    Build();
    EXPECT_FALSE(atlas.full());
    // Six vertices for each of the ten letters: those placed before the page overflowed must not
    // be in the array twice.
    EXPECT_EQ(batcher.vertices().size(), 10u * 6u);
    EXPECT_EQ(atlas.Find({nullptr, 0, 1}), nullptr) << "the old glyphs made room";
    for (char32_t letter = U'A'; letter <= U'J'; ++letter) EXPECT_NE(atlas.Find({font.get(), letter, 100}), nullptr);
}

}  // namespace
}  // namespace Engine
