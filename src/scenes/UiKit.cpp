/*
 * Builds the editor's widgets as scene objects. A builder creates an object below the given
 * parent, places it through Place, adds its image, text or button, and returns a reference for the
 * caller to adjust. Buttons and the Escape key hold no code of their own: they name an operation,
 * which is looked up in the registry kept here. The two round pictures are made once, in the
 * constructor, and shared by the round buttons of this kit.
 */
#include "scenes/UiKit.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EscapeAction.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/OperationBinding.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "engine/ui/Utf8.h"
#include "screens/CircleButton.h"
#include "screens/KeyboardShortcuts.h"

namespace Scenes {

std::string Utf8(char32_t c) { return Engine::EncodeUtf8(c); }

// The object itself is not tested, just what lies below it. A child is compared before its own
// children, and its whole subtree before the next sibling: with children A and B, where A contains
// an "Icon" and B is itself called "Icon", the one inside A is returned. With duplicate names the
// order of the children therefore decides.
Engine::SceneObject* FindBelow(Engine::SceneObject& object, const std::string& name) {
    for (Engine::Transform* child : object.transform().children()) {
        Engine::SceneObject& below = child->gameObject();
        if (below.name == name) return &below;
        if (Engine::SceneObject* found = FindBelow(below, name)) return found;
    }
    return nullptr;
}

// The registry is fetched from the runtime's services here and kept by reference, so both must
// outlive the kit. The pictures are built by the same call and differ in the second argument
// alone: the negative one gives the full disc, 0.80 the ring.
UiKit::UiKit(Engine::Runtime& rt)
    : runtime(rt),
      operations(rt.GetService<Engine::OperationRegistry>()),
      disc(Engine::UiKit::RoundTexture(96, -1.0f, 0.98f)),
      ring(Engine::UiKit::RoundTexture(96, 0.80f, 0.98f)) {}

Engine::RectTransform& UiKit::Place(Engine::SceneObject& object, glm::vec2 anchor, glm::vec2 position,
                                    glm::vec2 size) const {
    return Engine::UiKit::Pin(object, anchor, {0.5f, 0.5f}, position, size);
}

Engine::Text& UiKit::Label(Engine::Transform& parent, const std::string& name, std::string text, int fontSize,
                           bool icon) const {
    Engine::Text& label = Engine::UiKit::Label(runtime, parent, name, std::move(text), fontSize);
    if (icon) {
        // Without an icon font the label keeps its default font, so a missing font costs the
        // glyph's look and not the button.
        if (auto icons = runtime.GetService<Engine::FontLibrary>().Icons()) label.font = *icons;
    }
    return label;
}

Engine::Text& UiKit::Caption(Engine::Transform& parent, const std::string& name, std::string text,
                           glm::vec2 position, glm::vec2 size, int fontSize, Engine::Color color,
                           glm::vec2 anchor) const {
    // The box has to exist before the text is added, as AddText works on an object that is already
    // placed.
    Engine::SceneObject& object = runtime.CreateObject(name, &parent);
    Place(object, anchor, position, size);
    return Engine::UiKit::AddText(object, std::move(text), fontSize, color);
}

Main::View::KeyboardShortcuts& UiKit::Shortcuts(Engine::SceneObject& object) {
    // Safe to call repeatedly for one object: the second call finds the component that the first
    // one added, so keys from several callers gather in one place.
    auto* keys = object.GetComponent<Main::View::KeyboardShortcuts>();
    return keys ? *keys : object.AddComponent<Main::View::KeyboardShortcuts>();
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
    // Glyph 0 means no icon, which leaves the disc bare.
    if (glyph) Label(object.transform(), "Icon", Utf8(glyph), 26, true);
    if (circle) {
        // The marker is made only when the caller asks for it. The ring is 72 wide around a 60
        // wide disc, so 6 units show on each side.
        Engine::SceneObject& ringObject = runtime.CreateObject("Ring", &object.transform());
        Place(ringObject, {0.5f, 0.5f}, {0.0f, 0.0f}, {72.0f, 72.0f});
        auto& ringImage = ringObject.AddComponent<Engine::Image>(Engine::Sprite::Whole(ring));
        // The ring is decoration. As a target it would catch the pointer in the band outside the
        // disc.
        ringImage.raycastTarget = false;
        auto& marker = object.AddComponent<Main::View::CircleButton>();
        marker.selectorRing = &ringImage;
        marker.selectColor = kAccent;
        // The accent colour with zero alpha: an unselected ring is invisible while its object
        // stays active.
        marker.defultColorColor = Engine::Color(kAccent.r, kAccent.g, kAccent.b, 0.0f);
        // Comes after the ring and both colours are assigned, so that the button starts out
        // unselected with the right colours.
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
    Engine::Canvas::AddScaled(canvasObject, 10).modal = true;
    Engine::SceneObject& shade = runtime.CreateObject("Shade", &canvasObject.transform());
    // The shade covers the whole canvas behind the card and darkens it. The card is its child, so
    // both are shown and hidden together.
    shade.AddComponent<Engine::RectTransform>().FillParent();
    shade.AddComponent<Engine::Image>().color = Engine::Color(0.0f, 0.0f, 0.0f, 0.45f);
    Engine::SceneObject& card = runtime.CreateObject("Card", &shade.transform());
    Place(card, {0.5f, 0.5f}, {0.0f, 0.0f}, cardSize);
    card.AddComponent<Engine::Image>().color = kPanelColor;
    Engine::SceneObject& heading = runtime.CreateObject("Title", &card.transform());
    // Hung from the card's top edge: the middle of the 40 high title lies 34 below it, leaving 14
    // above, and 20 stay free at either side.
    Place(heading, {0.5f, 1.0f}, {0.0f, -34.0f}, {cardSize.x - 40.0f, 40.0f});
    Engine::UiKit::AddText(heading, title, 26);
    return card;
}

void UiKit::EscapeCalls(Engine::SceneObject& panel, const std::string& operation) const {
    // The action runs long after this call, so it copies the operation's name and refers to the
    // registry itself, not to this kit, which may be gone by then.
    panel.AddComponent<Engine::EscapeAction>([&registry = operations, operation] {
        // A failed call is logged and nothing else happens, because a key press has no caller to
        // return the error to.
        if (auto called = registry.Call(operation, {}); !called)
            Engine::Log::Error("Escape: {}: {}", operation, called.error().message);
    });
}

}  // namespace Scenes
