// The widget builders of UiKit.h.
#include "engine/ui/UiKit.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine::UiKit {

RectTransform& RectOf(SceneObject& object) {
    auto* rect = object.GetComponent<RectTransform>();
    return rect ? *rect : object.AddComponent<RectTransform>();
}

RectTransform& Place(SceneObject& object, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position,
                     glm::vec2 size) {
    RectTransform& rect = RectOf(object);
    rect.SetAnchors(anchorMin, anchorMax);
    rect.pivot = pivot;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

RectTransform& Pin(SceneObject& object, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    // Equal anchors leave nothing to stretch, so the size delta is the size itself.
    return Place(object, anchor, anchor, pivot, position, size);
}

RectTransform& Inset(SceneObject& object, float left, float right, float top, float bottom) {
    // Between stretched anchors the size delta is added to the parent's size, and the centred
    // pivot moves by half the difference of opposite insets. Left 10 and right 30 in a parent 200
    // wide give an offset of -10 and a width of 160, so the child runs from 10 to 170.
    return Place(object, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {(left - right) * 0.5f, (bottom - top) * 0.5f},
                 {-(left + right), -(top + bottom)});
}

SceneObject& Child(Runtime& runtime, Transform& parent, std::string name) {
    SceneObject& object = runtime.CreateObject(std::move(name), &parent);
    object.AddComponent<RectTransform>();
    return object;
}

Image& AddImage(SceneObject& object, Color color, bool raycastTarget, Sprite sprite) {
    auto& image = object.AddComponent<Image>(std::move(sprite));
    image.color = color;
    image.raycastTarget = raycastTarget;
    return image;
}

Text& AddText(SceneObject& object, std::string content, int fontSize, Color color, TextAnchor alignment) {
    auto& text = object.AddComponent<Text>(std::move(content));
    text.fontSize = fontSize;
    text.color = color;
    text.alignment = alignment;
    text.raycastTarget = false;
    return text;
}

Button& AddButton(SceneObject& object, Color color, Sprite sprite) {
    // The image is a raycast target so that the pointer can hit the button's area; a text from
    // AddText laid over it lets clicks through.
    AddImage(object, color, true, std::move(sprite));
    return object.AddComponent<Button>();
}

Image& Panel(Runtime& runtime, Transform& parent, std::string name, Color color, bool raycastTarget, float inset) {
    SceneObject& object = Child(runtime, parent, std::move(name));
    Inset(object, inset, inset, inset, inset);
    return AddImage(object, color, raycastTarget);
}

Text& Label(Runtime& runtime, Transform& parent, std::string name, std::string content, int fontSize, Color color,
            TextAnchor alignment, float inset) {
    SceneObject& object = Child(runtime, parent, std::move(name));
    // No inset above or below, so the vertical alignment works over the parent's full height.
    Inset(object, inset, inset, 0.0f, 0.0f);
    return AddText(object, std::move(content), fontSize, color, alignment);
}

Canvas& PersistentCanvas(Runtime& runtime, std::string name, int sortingOrder) {
    SceneObject& object = runtime.CreateObject(std::move(name));
    runtime.DontDestroyOnLoad(object);
    return Canvas::AddScaled(object, sortingOrder);
}

ModalLayer AddModalLayer(Runtime& runtime, std::string name, int sortingOrder, Color backdrop) {
    Canvas& canvas = PersistentCanvas(runtime, std::move(name), sortingOrder);
    canvas.modal = true;
    // The panel blocks clicks through its default raycastTarget. It is the canvas's first child,
    // so widgets added later come after it.
    return {canvas, Panel(runtime, canvas.gameObject().transform(), "Backdrop", backdrop).gameObject()};
}

void Discard(Runtime& runtime, SceneObject* object) {
    if (!object) return;
    object->SetActive(false);
    runtime.Destroy(*object);
}

void SetText(Text* text, std::string_view content) {
    // Comparing first means a caller can repeat the same text each frame without building a string
    // or touching the widget.
    if (text && text->text != content) text->text = std::string(content);
}

// The radii and the rim are fractions of half the side. A rim that reaches past 1 (outer + rim) is
// cut off by the edges of the square.
std::shared_ptr<Texture> RoundTexture(int size, float inner, float outer, float rim) {
    auto texture = std::make_shared<Texture>(size, size);
    texture->filterMode = FilterMode::Bilinear;
    const float centre = float(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Measured from the pixel's middle, so the picture is symmetrical: 0 is the centre, 1
            // the middle of an edge, and the corners lie beyond 1.
            float r = std::hypot(float(x) + 0.5f - centre, float(y) + 0.5f - centre) / centre;
            // Coverage of the band from..to, with each edge faded over one pixel; multiplying by
            // centre turns the fraction into pixels. With centre 32 and to = 0.9, a pixel at r =
            // 0.885 gets 0.48. The inner fade lies just below from, so a negative from leaves the
            // disc full to its middle.
            auto cover = [&](float from, float to) {
                return std::clamp((to - r) * centre, 0.0f, 1.0f) * std::clamp((r - from) * centre + 1.0f, 0.0f, 1.0f);
            };
            float white = cover(inner, outer);
            // One dark band lies inside the ring and one outside; for a disc the inner band has a
            // negative radius and comes out as 0.
            float dark = rim > 0.0f ? std::max(cover(inner - rim, inner), cover(outer, outer + rim)) : 0.0f;
            float a = std::max(white, dark * 0.7f);
            // The rim is at most 0.7 opaque, and dividing by the alpha gives the grey between
            // white and rim: white 0.2 and dark 0.8 give alpha 0.56 and shade 0.36. Clear pixels
            // are made white, so that bilinear filtering does not blend black into an edge without
            // a rim.
            float shade = a > 0.0f ? white / std::max(a, 1e-6f) : 1.0f;
            texture->SetPixel(x, y, Color(shade, shade, shade, std::min(a, 1.0f)));
        }
    }
    texture->Apply();
    return texture;
}

}  // namespace Engine::UiKit
