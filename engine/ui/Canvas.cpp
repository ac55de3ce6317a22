/*
 * Maps canvas units to screen pixels and tells the event system which canvases exist and which are
 * enabled. The scale is worked out from the current screen at each call, and rect and placement
 * follow from it, so a resized screen needs no notification. Registration lasts from Awake to
 * OnDestroy, while AddCanvas and RemoveCanvas follow enabling and disabling.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"

namespace Engine {

Canvas& Canvas::AddScaled(SceneObject& object, int sortingOrder, float matchWidthOrHeight) {
    auto& canvas = object.AddComponent<Canvas>();
    canvas.scaleMode = ScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = {1280.0f, 720.0f};
    canvas.matchWidthOrHeight = matchWidthOrHeight;
    canvas.sortingOrder = sortingOrder;
    return canvas;
}

namespace {

bool Usable(float value) { return std::isfinite(value) && value > 0.0f; }

}  // namespace

float Canvas::scaleFactor() const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return Usable(constantScale) ? constantScale : 1.0f;
    const Screen& screen = runtime().screen();
    float width = static_cast<float>(screen.width);
    float height = static_cast<float>(screen.height);
    if (!Usable(width) || !Usable(height) || !Usable(referenceResolution.x) || !Usable(referenceResolution.y)) {
        return 1.0f;
    }
    // A match that is not finite falls back to scaling by width.
    float match = std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.0f;
    float logWidth = std::log2(width / referenceResolution.x);
    float logHeight = std::log2(height / referenceResolution.y);
    // For a 1920x1440 screen, a 1280x720 reference and a match of 0.5, the logs are 0.585 and 1,
    // their blend is 0.79 and the scale about 1.73.
    float scale = std::exp2(logWidth + (logHeight - logWidth) * match);
    return Usable(scale) ? scale : 1.0f;
}

Rect Canvas::rect() const {
    const Screen& screen = runtime().screen();
    float scale = scaleFactor();
    // The division is sound because scaleFactor falls back to 1 rather than return zero.
    return {0.0f, 0.0f, static_cast<float>(screen.width) / scale, static_cast<float>(screen.height) / scale};
}

RectPlacement Canvas::placement() const { return {rect(), RectMapping{glm::vec2(scaleFactor()), glm::vec2(0.0f)}}; }

bool Canvas::isRootCanvas() const {
    Transform* parent = transform().parent();
    // The search starts at the parent, so the canvas does not find itself.
    return !parent || !parent->gameObject().GetComponentInParent<Canvas>();
}

void Canvas::Awake() {
    EventSystem& events = runtime().GetService<EventSystem>();
    serial = events.NextCanvasSerial();
    events.Register(*this);
}

void Canvas::OnEnable() { runtime().GetService<EventSystem>().AddCanvas(*this); }

void Canvas::OnDisable() {
    // The event system outlives every object; FindService avoids creating one at shutdown.
    if (auto* events = runtime().FindService<EventSystem>()) events->RemoveCanvas(*this);
}

void Canvas::OnDestroy() {
    if (auto* events = runtime().FindService<EventSystem>()) events->Unregister(*this);
}

}  // namespace Engine
