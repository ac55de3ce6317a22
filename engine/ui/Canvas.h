#pragma once
// The root of a screen-space UI: the widgets below it (in the object hierarchy) are laid out in
// canvas units and drawn over the scene. Canvas units are reference pixels: the canvas covers the
// whole screen, screen size / scaleFactor() units wide and high, origin at the bottom-left.
//
// Canvases draw in sortingOrder, higher on top; equal orders draw in the order the canvases woke
// (creation order for canvases built active). A canvas below another canvas is laid out and drawn
// with that one; its own sortingOrder and scaling are not used.

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace Engine {

class SceneObject;

class Canvas : public Component {
public:
    enum class ScaleMode {
        ConstantPixelSize,    // constantScale screen pixels per canvas unit
        ScaleWithScreenSize,  // the reference resolution fills the screen, see matchWidthOrHeight
    };

    int sortingOrder = 0;
    // A modal layer (a full-screen ad, a dialog, a picker): while it is up it takes every pointer
    // and key event; canvases below it and the world behind the UI get none (see Input::world()).
    bool modal = false;
    ScaleMode scaleMode = ScaleMode::ConstantPixelSize;
    float constantScale = 1.0f;
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    // 0 scales with the width, 1 with the height; in between blends the two on a log scale, so
    // 0.5 on a screen twice as wide and equally high scales by sqrt(2).
    float matchWidthOrHeight = 0.0f;

    // Adds a canvas that scales a design made for 1280x720 to the screen, leaning on the height by
    // `matchWidthOrHeight` (see there).
    static Canvas& AddScaled(SceneObject& object, int sortingOrder = 0, float matchWidthOrHeight = 0.5f);

    // Screen pixels per canvas unit; 1 when the settings or the screen give no usable scale.
    float scaleFactor() const;
    // The canvas's own rectangle in canvas units.
    Rect rect() const;
    RectPlacement placement() const;
    bool isRootCanvas() const;
    uint64_t wakeOrder() const { return serial; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    uint64_t serial = 0;
};

}  // namespace Engine
