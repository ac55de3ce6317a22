#include "scenes/UiKit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/OperationBinding.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "screens/CircleButton.h"

namespace Scenes {

namespace {

// White with alpha covering the band inner..outer of the radius (fractions), antialiased.
std::shared_ptr<Engine::Texture> Annulus(int size, float inner, float outer) {
    auto texture = std::make_shared<Engine::Texture>(size, size);
    texture->filterMode = Engine::FilterMode::Bilinear;
    const float centre = float(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float r = std::hypot(float(x) + 0.5f - centre, float(y) + 0.5f - centre) / centre;
            float coverage =
                std::clamp((outer - r) * centre, 0.0f, 1.0f) * std::clamp((r - inner) * centre + 1.0f, 0.0f, 1.0f);
            texture->SetPixel(x, y, Engine::Color(1.0f, 1.0f, 1.0f, coverage));
        }
    }
    texture->Apply();
    return texture;
}

}  // namespace

std::string Utf8(char32_t c) {
    std::string out;
    Engine::AppendUtf8(out, c);
    return out;
}

UiKit::UiKit(Engine::Runtime& rt)
    : runtime(rt),
      operations(rt.GetService<Engine::OperationRegistry>()),
      disc(Annulus(96, -1.0f, 0.98f)),
      ring(Annulus(96, 0.80f, 0.98f)) {}

Engine::RectTransform& UiKit::Place(Engine::SceneObject& object, glm::vec2 anchor, glm::vec2 position,
                                    glm::vec2 size) const {
    auto* rect = object.GetComponent<Engine::RectTransform>();
    if (!rect) rect = &object.AddComponent<Engine::RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return *rect;
}

Engine::Text& UiKit::Label(Engine::Transform& parent, const std::string& name, std::string text, int fontSize,
                           bool icon) const {
    Engine::SceneObject& object = runtime.CreateObject(name, &parent);
    object.AddComponent<Engine::RectTransform>().FillParent();
    auto& label = object.AddComponent<Engine::Text>(std::move(text));
    label.fontSize = fontSize;
    label.alignment = Engine::TextAnchor::MiddleCenter;
    label.raycastTarget = false;
    if (icon) {
        if (auto icons = runtime.GetService<Engine::FontLibrary>().Icons()) label.font = *icons;
    }
    return label;
}

Engine::SceneObject& UiKit::RoundButton(Engine::Transform& parent, const std::string& name, char32_t glyph,
                                        glm::vec2 anchor, glm::vec2 position, const std::string& operation,
                                        Engine::OperationArgument argument, Main::View::CircleButton** circle) const {
    Engine::SceneObject& object = runtime.CreateObject(name, &parent);
    Place(object, anchor, position, {60.0f, 60.0f});
    auto& background = object.AddComponent<Engine::Image>(Engine::Sprite::Whole(disc));
    background.color = kButtonColor;
    auto& button = object.AddComponent<Engine::Button>();
    Engine::BindOperation(button, operations, operation, std::move(argument));
    if (glyph) Label(object.transform(), "Icon", Utf8(glyph), 26, true);
    if (circle) {
        Engine::SceneObject& ringObject = runtime.CreateObject("Ring", &object.transform());
        Place(ringObject, {0.5f, 0.5f}, {0.0f, 0.0f}, {72.0f, 72.0f});
        auto& ringImage = ringObject.AddComponent<Engine::Image>(Engine::Sprite::Whole(ring));
        ringImage.raycastTarget = false;
        auto& marker = object.AddComponent<Main::View::CircleButton>();
        marker.selectorRing = &ringImage;
        marker.selectColor = kAccent;
        marker.defultColorColor = Engine::Color(kAccent.r, kAccent.g, kAccent.b, 0.0f);
        marker.MarkDeselected();
        *circle = &marker;
    }
    return object;
}

Engine::SceneObject& UiKit::TextButton(Engine::Transform& parent, const std::string& name, const std::string& text,
                                       glm::vec2 position, glm::vec2 size, const std::string& operation,
                                       Engine::Color color, Engine::OperationArgument argument) const {
    Engine::SceneObject& object = runtime.CreateObject(name, &parent);
    Place(object, {0.5f, 0.5f}, position, size);
    object.AddComponent<Engine::Image>().color = color;
    Engine::BindOperation(object.AddComponent<Engine::Button>(), operations, operation, std::move(argument));
    Label(object.transform(), "Label", text, 20);
    return object;
}

Engine::SceneObject& UiKit::ModalPanel(Engine::SceneObject& canvasObject, glm::vec2 cardSize,
                                       const std::string& title) const {
    Engine::Canvas::AddScaled(canvasObject, 10);
    Engine::SceneObject& shade = runtime.CreateObject("Shade", &canvasObject.transform());
    shade.AddComponent<Engine::RectTransform>().FillParent();
    shade.AddComponent<Engine::Image>().color = Engine::Color(0.0f, 0.0f, 0.0f, 0.45f);
    Engine::SceneObject& card = runtime.CreateObject("Card", &shade.transform());
    Place(card, {0.5f, 0.5f}, {0.0f, 0.0f}, cardSize);
    card.AddComponent<Engine::Image>().color = kPanelColor;
    Engine::SceneObject& heading = runtime.CreateObject("Title", &card.transform());
    Place(heading, {0.5f, 1.0f}, {0.0f, -34.0f}, {cardSize.x - 40.0f, 40.0f});
    auto& text = heading.AddComponent<Engine::Text>(title);
    text.fontSize = 26;
    text.alignment = Engine::TextAnchor::MiddleCenter;
    text.raycastTarget = false;
    return card;
}

}  // namespace Scenes
