// Small builders for widgets made in code: placed rectangles, panels, texts, buttons, overlay canvases.
#pragma once
// They add the usual components in the usual order and leave the rest (listeners, fonts, styles)
// to the caller.

#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/gfx/Color.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextAnchor.h"

namespace Engine {

class Button;
class Canvas;
class Image;
class RectTransform;
class Runtime;
class SceneObject;
class Text;
class Texture;
class Transform;

namespace UiKit {

// The object's RectTransform, added when it has none.
RectTransform& RectOf(SceneObject& object);

// Anchors, pivot, position and size in one go.
RectTransform& Place(SceneObject& object, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position,
                     glm::vec2 size);
// Pinned to one point of the parent.
RectTransform& Pin(SceneObject& object, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size);
// Stretched over the parent, inset from each edge (negative insets reach outside it).
RectTransform& Inset(SceneObject& object, float left, float right, float top, float bottom);

// A new object under the parent, with a RectTransform.
SceneObject& Child(Runtime& runtime, Transform& parent, std::string name);

Image& AddImage(SceneObject& object, Color color, bool raycastTarget = true, Sprite sprite = {});
// Never a raycast target: a text does not take the clicks meant for what it lies on.
Text& AddText(SceneObject& object, std::string content, int fontSize, Color color = Color::White(),
              TextAnchor alignment = TextAnchor::MiddleCenter);
// An image (the button's target graphic) and a Button on the object.
Button& AddButton(SceneObject& object, Color color, Sprite sprite = {});

// A child stretched over the parent, inset on every side, showing a colour.
Image& Panel(Runtime& runtime, Transform& parent, std::string name, Color color, bool raycastTarget = true,
             float inset = 0.0f);
// A child stretched over the parent, inset left and right, showing a text.
Text& Label(Runtime& runtime, Transform& parent, std::string name, std::string content, int fontSize,
            Color color = Color::White(), TextAnchor alignment = TextAnchor::MiddleCenter, float inset = 0.0f);

// A new root object in the persistent scene with a canvas scaled from the reference resolution.
Canvas& PersistentCanvas(Runtime& runtime, std::string name, int sortingOrder);

// A modal persistent canvas covered by a backdrop panel of the colour: the backdrop takes every
// click that misses what is built on it.
struct ModalLayer {
    Canvas& canvas;
    SceneObject& backdrop;
};
ModalLayer AddModalLayer(Runtime& runtime, std::string name, int sortingOrder, Color backdrop);

// Hides the object at once and destroys it (the destroy itself waits for the end of the frame);
// a null object is left alone.
void Discard(Runtime& runtime, SceneObject* object);

// Changes the text only when it differs; a null text is left alone.
void SetText(Text* text, std::string_view content);

// A square picture of a disc (inner < 0) or a ring, for round buttons and markers: white over
// inner..outer of the radius, with a dark rim outside the white when rim > 0, so that it shows on
// light and dark colours alike. Antialiased; filtered bilinearly.
std::shared_ptr<Texture> RoundTexture(int size, float inner, float outer, float rim = 0.0f);

}  // namespace UiKit

}  // namespace Engine
