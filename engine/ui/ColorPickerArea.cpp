/*
 * Turns presses and drags into colour picks: both events go to PickAt, which has FractionAt map
 * the screen point into the part's rectangle and passes the picker the axis or axes its kind
 * needs.
 */
#include "engine/ui/ColorPickerArea.h"

#include <glm/common.hpp>

#include "engine/core/SceneObject.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

glm::vec2 ColorPickerArea::FractionAt(glm::vec2 screenPoint) const {
    auto* rect = gameObject().GetComponent<RectTransform>();
    if (!rect) return glm::vec2(0.0f);
    Rect own = rect->rect();
    if (own.width <= 0.0f || own.height <= 0.0f) return glm::vec2(0.0f);
    glm::vec2 local = rect->ScreenToLocal(screenPoint);
    // A local x of 50 in a rectangle 200 wide that starts at -100 gives 150 / 200 = 0.75. The
    // empty rectangles returned above would divide by zero.
    return glm::clamp((local - own.min()) / own.size(), glm::vec2(0.0f), glm::vec2(1.0f));
}

void ColorPickerArea::OnPointerDown(const PointerEventData& data) { PickAt(data.position); }

void ColorPickerArea::OnDrag(const PointerEventData& data) { PickAt(data.position); }

void ColorPickerArea::PickAt(glm::vec2 screenPoint) {
    if (!picker) return;
    glm::vec2 at = FractionAt(screenPoint);
    switch (kind) {
        case Kind::SaturationValue:
            picker->PickSaturationValue(at);
            break;
        case Kind::Hue:
            picker->PickHue(at.y);
            break;
        case Kind::Alpha:
            picker->PickAlpha(at.x);
            break;
    }
}

}  // namespace Engine
