#pragma once
// A page arrow's glyph dims at the end it cannot pass (the arrow still works: it refills the page).

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace Main::View {

inline void ShowPageArrowAvailable(Engine::SceneObject* arrow, bool available) {
    if (!arrow) return;
    if (auto* glyph = arrow->GetComponentInChildren<Engine::Text>(true)) glyph->color.a = available ? 1.0f : 0.3f;
}

}  // namespace Main::View
