#pragma once
// Small builders for the editor's widgets: anchored rectangles, labels, round icon buttons with a
// selection ring, and modal panels.

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/OperationRegistry.h"
#include "engine/gfx/Color.h"

namespace Engine {
class Image;
class Runtime;
class SceneObject;
class Text;
class Transform;
class Texture;
class RectTransform;
}  // namespace Engine

namespace Main::View {
class CircleButton;
class KeyboardShortcuts;
}

namespace Scenes {

// Font Awesome 4 glyphs used on the toolbar.
namespace Icon {
inline constexpr char32_t Pencil = 0xF040, Fill = 0xF043, Dropper = 0xF1FB, Eraser = 0xF12D, Rotate = 0xF021,
                          Undo = 0xF0E2, Redo = 0xF01E, ZoomIn = 0xF00E, ZoomOut = 0xF010, Grid = 0xF00A, Body = 0xF183,
                          Layers = 0xF24D, Check = 0xF00C, NewDesign = 0xF0FE, Save = 0xF0C7, Theme = 0xF03E,
                          Heart = 0xF004, Menu = 0xF0C9, Character = 0xF1AE;
}

std::string Utf8(char32_t codePoint);

// The first object named `name` anywhere below `object` (depth first), or null.
Engine::SceneObject* FindBelow(Engine::SceneObject& object, const std::string& name);

struct UiKit {
    Engine::Runtime& runtime;
    Engine::OperationRegistry& operations;
    std::shared_ptr<Engine::Texture> disc;  // white disc, for round buttons
    std::shared_ptr<Engine::Texture> ring;  // white ring, for selection marks

    explicit UiKit(Engine::Runtime& runtime);

    Engine::RectTransform& Place(Engine::SceneObject& object, glm::vec2 anchor, glm::vec2 position,
                                 glm::vec2 size) const;
    Engine::Text& Label(Engine::Transform& parent, const std::string& name, std::string text, int fontSize,
                        bool icon = false) const;
    // A text in a box of its own, pinned to a point of the parent; it takes no clicks.
    Engine::Text& Caption(Engine::Transform& parent, const std::string& name, std::string text, glm::vec2 position,
                          glm::vec2 size, int fontSize, Engine::Color color = Engine::Color::White(),
                          glm::vec2 anchor = {0.5f, 0.5f}) const;
    // A round button bound to the operation; `ringOut`, when given, receives the selection ring.
    Engine::SceneObject& RoundButton(Engine::Transform& parent, const std::string& name, char32_t glyph,
                                     glm::vec2 anchor, glm::vec2 position, const std::string& operation,
                                     Engine::OperationArgument argument = {},
                                     Main::View::CircleButton** circle = nullptr) const;
    Engine::SceneObject& TextButton(Engine::Transform& parent, const std::string& name, const std::string& text,
                                    glm::vec2 position, glm::vec2 size, const std::string& operation,
                                    Engine::Color color, Engine::OperationArgument argument = {}) const;
    // A full-screen canvas that blocks the model, with a centred card; returns the card.
    Engine::SceneObject& ModalPanel(Engine::SceneObject& canvasObject, glm::vec2 cardSize,
                                    const std::string& title) const;
    // Escape (the back key) calls the operation while this panel is the top-most one up.
    void EscapeCalls(Engine::SceneObject& panel, const std::string& operation) const;
    // The object's shortcuts, added when it has none: all its keys are read in one Update a frame.
    static Main::View::KeyboardShortcuts& Shortcuts(Engine::SceneObject& object);
};

inline const Engine::Color kButtonColor{0.22f, 0.25f, 0.31f, 0.96f};
inline const Engine::Color kAccent{0.23f, 0.60f, 0.85f, 1.0f};
inline const Engine::Color kPanelColor{0.13f, 0.15f, 0.19f, 0.97f};

}  // namespace Scenes
