/*
 * Recolours the button's ring to match its marked flag; without a ring only the flag changes.
 */
#include "screens/CircleButton.h"

#include "engine/ui/Image.h"

namespace Main::View {

void CircleButton::MarkSelected() {
    if (selectorRing) selectorRing->color = selectColor;
    isMarked = true;
}

void CircleButton::MarkDeselected() {
    isMarked = false;
    if (selectorRing) selectorRing->color = defultColorColor;
}

}  // namespace Main::View
