/*
 * Draws the marks over the flat texture: the texel grid, the face outlines, their labels and the
 * hover square. Lines are thin images taken from pools. Draw fills each pool from index 0, counts
 * what it used and disables the rest, so objects are reused from one call to the next. Bar cuts
 * its lines to clipRect, which Draw must set first.
 */
#include "screens/TextureViewOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/TexelMap.h"

namespace Main::View {

namespace {

const Engine::Color kGridColor{0.0f, 0.0f, 0.0f, 0.28f};
const Engine::Color kOutlineColor{1.0f, 1.0f, 1.0f, 0.6f};
const Engine::Color kHoverColor{1.0f, 0.84f, 0.1f, 1.0f};
const Engine::Color kLabelBack{0.05f, 0.06f, 0.08f, 0.55f};
constexpr int kLabelSize = 11;
constexpr float kLabelPad = 3.0f;

void Put(Engine::RectTransform& rect, const Engine::Rect& area) {
    rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect.pivot = {0.0f, 0.0f};
    rect.anchoredPosition = area.position();
    rect.sizeDelta = area.size();
}

Engine::Rect Intersect(const Engine::Rect& a, const Engine::Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Inside(const Engine::Rect& inner, const Engine::Rect& outer) {
    return inner.xMin() >= outer.xMin() && inner.yMin() >= outer.yMin() && inner.xMax() <= outer.xMax() &&
           inner.yMax() <= outer.yMax();
}

}  // namespace

// Each kind of mark has its own layer, so images added later, as a pool grows, stay among their
// own kind. The label backs in particular must not mix with the texts they lie behind.
TextureViewOverlay::TextureViewOverlay(Engine::Runtime& runtime, Engine::Transform& parent) : runtime(runtime) {
    grid.layer = &Layer(parent, "grid");
    outlines.layer = &Layer(parent, "faceOutlines");
    labelBacks.layer = &Layer(parent, "faceLabelBacks");
    labelLayer = &Layer(parent, "faceLabels");
    hover.layer = &Layer(parent, "hoverSquare");
}

Engine::Transform& TextureViewOverlay::Layer(Engine::Transform& parent, const char* name) {
    Engine::SceneObject& object = runtime.CreateObject(name, &parent);
    // Filling the parent gives the layers its lower left corner, so positions in panel units can
    // be used unchanged inside them.
    object.AddComponent<Engine::RectTransform>().FillParent();
    return object.transform();
}

// Grows the pool up to the index and hands back the image enabled, since an earlier HideFrom may
// have switched it off. Colour and place are left from its last use, so the caller must set both.
Engine::Image& TextureViewOverlay::ImageAt(Pool& pool, size_t index) {
    while (pool.images.size() <= index) {
        Engine::SceneObject& object = runtime.CreateObject("bar", pool.layer);
        object.AddComponent<Engine::RectTransform>();
        auto& image = object.AddComponent<Engine::Image>();
        image.raycastTarget = false;
        pool.images.push_back(&image);
    }
    Engine::Image& image = *pool.images[index];
    if (!image.enabled()) image.SetEnabled(true);
    return image;
}

Engine::Text& TextureViewOverlay::LabelAt(size_t index) {
    while (labels.size() <= index) {
        Engine::SceneObject& object = runtime.CreateObject("faceLabel", labelLayer);
        object.AddComponent<Engine::RectTransform>();
        auto& text = object.AddComponent<Engine::Text>();
        text.fontSize = kLabelSize;
        text.alignment = Engine::TextAnchor::MiddleCenter;
        text.horizontalOverflow = Engine::HorizontalWrapMode::Overflow;
        text.color = Engine::Color(1.0f, 1.0f, 1.0f, 0.92f);
        text.raycastTarget = false;
        labels.push_back(&text);
    }
    Engine::Text& text = *labels[index];
    if (!text.enabled()) text.SetEnabled(true);
    return text;
}

// `used` advances only for a bar that is partly in view, so the images in use stay contiguous from
// 0 and HideFrom can cut off the rest. A bar from 4 to 14 with a clip starting at 8 is drawn from
// 8, 6 wide.
void TextureViewOverlay::Bar(Pool& pool, size_t& used, Engine::Rect bar, Engine::Color color) {
    Engine::Rect cut = Intersect(bar, clipRect);
    if (cut.width <= 0.0f || cut.height <= 0.0f) return;
    Engine::Image& image = ImageAt(pool, used++);
    image.color = color;
    Put(*image.rectTransform(), cut);
}

void TextureViewOverlay::HideFrom(Pool& pool, size_t used) {
    for (size_t n = used; n < pool.images.size(); ++n) {
        if (pool.images[n]->enabled()) pool.images[n]->SetEnabled(false);
    }
}

void TextureViewOverlay::Hide() {
    HideFrom(grid, 0);
    HideFrom(outlines, 0);
    HideFrom(labelBacks, 0);
    HideFrom(hover, 0);
    for (Engine::Text* text : labels) {
        if (text->enabled()) text->SetEnabled(false);
    }
    gridShown = 0;
    labelCount = 0;
}

void TextureViewOverlay::Draw(const TexelMap& map, glm::vec2 origin, float zoom, const Engine::Rect& clip,
                              std::optional<glm::ivec2> hovered) {
    clipRect = clip;
    const Engine::Rect texture{origin.x, origin.y, float(map.width()) * zoom, float(map.height()) * zoom};
    const Engine::Rect shown = Intersect(texture, clip);

    // The pixel grid, one line on every texel edge that is in view.
    size_t used = 0;
    if (zoom >= kGridFrom && shown.width > 0.0f && shown.height > 0.0f) {
        // Limits the loop to edges in view and leaves out the texture's outer border. With
        // origin.x -10, zoom 8 and a view starting at 8, 18 / 8 = 2.25 rounds up to edge 3, at 14.
        int x0 = std::max(1, int(std::ceil((shown.xMin() - origin.x) / zoom)));
        int x1 = std::min(map.width() - 1, int(std::floor((shown.xMax() - origin.x) / zoom)));
        for (int x = x0; x <= x1; ++x) {
            // Half a unit back centres the one-unit line on the texel edge.
            Bar(grid, used, {origin.x + float(x) * zoom - 0.5f, shown.y, 1.0f, shown.height}, kGridColor);
        }
        int y0 = std::max(1, int(std::ceil((shown.yMin() - origin.y) / zoom)));
        int y1 = std::min(map.height() - 1, int(std::floor((shown.yMax() - origin.y) / zoom)));
        for (int y = y0; y <= y1; ++y) {
            Bar(grid, used, {shown.x, origin.y + float(y) * zoom - 0.5f, shown.width, 1.0f}, kGridColor);
        }
    }
    gridShown = int(used);
    HideFrom(grid, used);

    // Each face's outline, and its label where it fits inside the face and the view.
    used = 0;
    size_t labelUsed = 0;
    for (const TexelMap::Face& face : map.faces()) {
        Engine::Rect box{origin.x + float(face.x) * zoom, origin.y + float(face.y) * zoom, float(face.width) * zoom,
                         float(face.height) * zoom};
        // The four bars lie inside the face's box, so faces that touch keep separate outlines.
        Bar(outlines, used, {box.x, box.y, box.width, 1.0f}, kOutlineColor);
        Bar(outlines, used, {box.x, box.yMax() - 1.0f, box.width, 1.0f}, kOutlineColor);
        Bar(outlines, used, {box.x, box.y, 1.0f, box.height}, kOutlineColor);
        Bar(outlines, used, {box.xMax() - 1.0f, box.y, 1.0f, box.height}, kOutlineColor);

        // The label serves first for measuring, as its width is known only once it has its text.
        // If it does not fit, labelUsed stays put and the next face takes the same object; one
        // left over at the end is disabled below.
        Engine::Text& label = LabelAt(labelUsed);
        label.text = face.label;
        glm::vec2 size{label.preferredWidth() + 2 * kLabelPad, float(kLabelSize) + 2 * kLabelPad};
        if (size.x > box.width - 2.0f || size.y > box.height - 2.0f) {
            // Two lines, the part above the face, when one is too wide.
            size_t space = face.label.rfind(' ');
            if (space != std::string::npos) {
                // Splits at the last space, so "left arm front" becomes "left arm" above "front".
                // A label without a space stays on one line.
                label.text = face.label.substr(0, space) + "\n" + face.label.substr(space + 1);
                size = {label.preferredWidth() + 2 * kLabelPad, 2.0f * float(kLabelSize) * 1.2f + 2 * kLabelPad};
            }
        }
        Engine::Rect where{box.center().x - size.x * 0.5f, box.center().y - size.y * 0.5f, size.x, size.y};
        // A label may hide at most about half of its face: the texels matter more than the name,
        // which the status line gives anyway.
        if (size.x > box.width * 0.9f || size.y > box.height * 0.5f || !Inside(where, clip)) continue;
        Put(*label.rectTransform(), where);
        // Backs and labels share one index, so a text and its back are shown and hidden together.
        Engine::Image& back = ImageAt(labelBacks, labelUsed);
        back.color = kLabelBack;
        Put(*back.rectTransform(), where);
        ++labelUsed;
    }
    HideFrom(outlines, used);
    labelCount = int(labelUsed);
    for (size_t n = labelUsed; n < labels.size(); ++n) {
        if (labels[n]->enabled()) labels[n]->SetEnabled(false);
    }
    HideFrom(labelBacks, labelUsed);

    // The hovered texel: a square just outside it, so the texel's own colour stays in sight.
    used = 0;
    if (hovered && map.Contains(hovered->x, hovered->y)) {
        float t = 2.0f;
        // At zoom 8 the square is 12 x 12 around the 8 x 8 texel, with sides 2 thick that cover
        // the edges of its neighbours instead.
        Engine::Rect cell{origin.x + float(hovered->x) * zoom - t, origin.y + float(hovered->y) * zoom - t,
                          zoom + 2 * t, zoom + 2 * t};
        Bar(hover, used, {cell.x, cell.y, cell.width, t}, kHoverColor);
        Bar(hover, used, {cell.x, cell.yMax() - t, cell.width, t}, kHoverColor);
        Bar(hover, used, {cell.x, cell.y, t, cell.height}, kHoverColor);
        Bar(hover, used, {cell.xMax() - t, cell.y, t, cell.height}, kHoverColor);
    }
    // Without a hovered texel `used` is 0, and this hides the old square.
    HideFrom(hover, used);
}

}  // namespace Main::View
