/*
 * Keeps enabled graphics registered with the EventSystem, and works out which canvas a graphic
 * belongs to and where it lies.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const {
    Canvas* root = nullptr;
    for (const Transform* t = &transform(); t; t = t->parent()) {
        // Overwriting root on each hit leaves the topmost canvas; stopping at the first hit would
        // return a nested one.
        if (Canvas* found = t->gameObject().GetComponent<Canvas>()) root = found;
    }
    return root;
}

void Graphic::OnEnable() { runtime().GetService<EventSystem>().Register(*this); }

void Graphic::OnDisable() {
    // The lookup may find no EventSystem, and then there is nothing to leave.
    if (auto* events = runtime().FindService<EventSystem>()) events->Unregister(*this);
}

Rect Graphic::rect() const { return RectTransform::PlacementOf(gameObject(), false).rect; }

Rect Graphic::GetScreenRect() const { return RectTransform::PlacementOf(gameObject(), true).screenRect(); }

}  // namespace Engine
