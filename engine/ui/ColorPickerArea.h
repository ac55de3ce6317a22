#pragma once
// One draggable part of a ColorPicker (the saturation/value area, the hue bar or the alpha bar):
// a press and every drag that follows pick at the pointer, clamped to the part's rectangle, so a
// drag that leaves the part keeps going along its edge.

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandler.h"

namespace Engine {

class ColorPicker;

class ColorPickerArea : public Component, public PointerHandler {
public:
    enum class Kind { SaturationValue, Hue, Alpha };

    ColorPicker* picker = nullptr;  // wired by ColorPicker::Build
    Kind kind = Kind::SaturationValue;

    // Where a screen point lies in the part's rectangle, as fractions from its bottom-left, 0..1.
    glm::vec2 FractionAt(glm::vec2 screenPoint) const;

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

private:
    void PickAt(glm::vec2 screenPoint);
};

}  // namespace Engine
