#include "screens/CircleButton.h"

#include "engine/core/SceneObject.h"

namespace Main::View {

void CircleButton::Mark(bool value) {
    if (ring) ring->SetActive(value);
}

bool CircleButton::marked() const { return ring && ring->activeSelf(); }

}  // namespace Main::View
