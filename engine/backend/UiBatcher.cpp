/*
 * Walks the draw items in order and turns images and text into triangles, extending the last run
 * for as long as its texture allows. The run is picked before any vertices are appended, so its
 * start is the vertex count at that moment, and its count is filled in when it closes. A run
 * opened by text has no settled texture until the first image claims it, which runTextureChosen
 * tracks.
 */
#include "engine/backend/UiBatcher.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "engine/backend/GlyphAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {

// A sprite without pixels shows as a plain colour, as Sprite::uvRect treats it.
std::shared_ptr<Texture> UsableTexture(const Sprite& sprite) {
    const auto& texture = sprite.texture;
    return texture && texture->width() > 0 && texture->height() > 0 ? texture : nullptr;
}

}  // namespace

void UiBatcher::Build(const std::vector<EventSystem::DrawItem>& items, GlyphAtlas& atlas) {
    atlas.BeginFrame();
    BuildOnce(items, atlas);
    // Clearing the page voids the texture coordinates already handed out, so the whole frame is
    // rebuilt, not just the glyphs that failed. There is no third pass: glyphs that the atlas
    // still can't supply are skipped in AddText.
    if (atlas.full()) {
        atlas.Clear();
        BuildOnce(items, atlas);
    }
}

void UiBatcher::BuildOnce(const std::vector<EventSystem::DrawItem>& items, GlyphAtlas& atlas) {
    vertexList.clear();
    runList.clear();
    runTextureChosen = false;
    for (const EventSystem::DrawItem& item : items) {
        if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
            AddImage(*image, item);
        } else if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
            AddText(*text, item, atlas);
        }
    }
    // Runs are otherwise closed by the one that follows, and the last has none.
    CloseRun();
}

void UiBatcher::CloseRun() {
    if (runList.empty()) return;
    Run& run = runList.back();
    // With first at 6 and 18 vertices in the list, the count is 12, which is four triangles.
    run.count = uint32_t(vertexList.size()) - run.first;
}

void UiBatcher::UseTexture(const std::shared_ptr<Texture>& texture) {
    if (!runList.empty()) {
        Run& run = runList.back();
        // Only text has drawn in this run so far, and text ignores the run's texture, so the
        // texture can still be set after the fact.
        if (!runTextureChosen) {
            run.texture = texture;
            runTextureChosen = true;
            return;
        }
        // Only the last run is compared, because joining an earlier one would change the drawing
        // order. Textures A, B, A therefore make three runs.
        if (run.texture == texture) return;
        CloseRun();
    }
    runList.push_back({texture, uint32_t(vertexList.size()), 0});
    runTextureChosen = true;
}

void UiBatcher::UseAnyTexture() {
    if (runList.empty()) {
        runList.push_back({nullptr, uint32_t(vertexList.size()), 0});
        runTextureChosen = false;
    }
}

void UiBatcher::AddQuad(const Rect& area, const Rect& uv, Color32 color, float coverage) {
    // Same corners and triangles as Image's own quads.
    const Vertex corners[4] = {
        {area.min(), uv.min(), color, coverage},
        {{area.xMax(), area.yMin()}, {uv.xMax(), uv.yMin()}, color, coverage},
        {area.max(), uv.max(), color, coverage},
        {{area.xMin(), area.yMax()}, {uv.xMin(), uv.yMax()}, color, coverage},
    };
    // Two triangles share the diagonal from min to max; with no index list, each quad costs six
    // vertices.
    for (int index : {0, 1, 2, 0, 2, 3}) vertexList.push_back(corners[index]);
}

void UiBatcher::AddImage(const Image& image, const EventSystem::DrawItem& item) {
    Color32 color = image.drawColor().ToColor32();
    // Returning before UseTexture keeps an invisible image from splitting a run.
    if (color.a == 0) return;
    UseTexture(UsableTexture(image.sprite));
    const RectMapping& toScreen = item.placement.toScreen;
    if (image.type == Image::Type::Simple) {
        // The common case without Triangles()' temporary list: one quad over the draw rect.
        Rect area = image.preserveAspect ? image.DrawRect() : item.placement.rect;
        AddQuad(toScreen.Apply(area), image.sprite.uvRect(), color, 0.0f);
        return;
    }
    for (const Image::Vertex& vertex : image.Triangles()) {
        vertexList.push_back({toScreen.Apply(vertex.position), vertex.uv, color, 0.0f});
    }
}

void UiBatcher::AddText(const Text& text, const EventSystem::DrawItem& item, GlyphAtlas& atlas) {
    std::shared_ptr<Font> font = text.ResolvedFont();
    if (!font) return;
    Color32 color = text.drawColor().ToColor32();
    if (color.a == 0) return;
    const RectMapping& toScreen = item.placement.toScreen;
    // Rasterised at the size it covers on screen, so a scaled canvas still gets crisp glyphs.
    float screenSize = std::round(float(text.fontSize) * std::abs(toScreen.scale.y));
    // Written as a negation so that NaN is turned away along with sizes that round to 0. A font
    // size of 14 at scale 1.5 gives 21.
    if (!(screenSize >= 1.0f)) return;
    int pixelSize = std::min(int(screenSize), Font::kMaxPixelSize);
    const TextLayout& layout = text.LayoutIn(item.placement.rect);
    UseAnyTexture();
    constexpr float kPage = float(GlyphAtlas::kSize);
    for (const LaidOutGlyph& laid : layout.glyphs) {
        if (laid.quad.width <= 0.0f || laid.quad.height <= 0.0f) continue;
        const GlyphAtlas::Glyph* glyph = atlas.Get(font, laid.codePoint, pixelSize);
        if (!glyph || glyph->blank()) continue;
        // Whole pixels, so that bitmap texels land on screen pixels.
        glm::vec2 pen = glm::round(toScreen.Apply(laid.pen));
        // The bearing's y is the bitmap's top above the pen, so subtracting the height gives the
        // bottom edge. Pen y 50, bearing 9 and height 12 put the quad between 47 and 59.
        Rect area(pen.x + float(glyph->bearing.x), pen.y + float(glyph->bearing.y - glyph->height), float(glyph->width),
                  float(glyph->height));
        // The quad's bottom edge pairs with glyph->y, so the page has to hold each bitmap with its
        // bottom row at the lowest v.
        Rect uv(float(glyph->x) / kPage, float(glyph->y) / kPage, float(glyph->width) / kPage,
                float(glyph->height) / kPage);
        AddQuad(area, uv, color, 1.0f);
    }
}

}  // namespace Engine
