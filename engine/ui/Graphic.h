#pragma once
// The base of everything a canvas draws. A graphic is drawn and hit while it is enabled on an
// object active in the hierarchy below an enabled canvas. It fills its object's rectangle (the
// parent's, for an object without a RectTransform).

#include "engine/core/Component.h"
#include "engine/gfx/Color.h"
#include "engine/ui/Rect.h"

namespace Engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    // Whether hit tests see it: a target blocks the pointer for everything below it.
    bool raycastTarget = true;
    // Set by a Selectable that uses this as its target graphic (its state colour).
    Color tint = Color::White();

    // What the renderer draws with: color times tint.
    Color drawColor() const { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a}; }

    RectTransform* rectTransform() const;
    // The canvas it draws on (the root one of nested canvases); null outside any canvas.
    Canvas* canvas() const;
    // See RectTransform: rect() as the fields are, GetScreenRect() with the layout groups applied.
    Rect rect() const;
    Rect GetScreenRect() const;

protected:
    // Overrides must call these.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
