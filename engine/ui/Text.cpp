/*
 * Resolves the font and settings, then has LayoutText do the work. Layout for a given rectangle is
 * cached against all its inputs, while the preferred sizes are computed anew at each call and
 * leave that cache alone. Registration with the EventSystem comes on top of what Graphic does when
 * enabled and disabled.
 */
#include "engine/ui/Text.h"

#include <limits>

#include "engine/core/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FontLibrary.h"

namespace Engine {

namespace {

// Finite, with headroom for the sums and differences made during layout.
constexpr float kUnbounded = std::numeric_limits<float>::max() / 4;

}  // namespace

void Text::OnEnable() {
    Graphic::OnEnable();
    runtime().GetService<EventSystem>().Register(*this);
}

void Text::OnDisable() {
    Graphic::OnDisable();
    if (auto* events = runtime().FindService<EventSystem>()) events->Unregister(*this);
}

std::shared_ptr<Font> Text::ResolvedFont() const {
    if (font) return font;
    auto fallback = runtime().GetService<FontLibrary>().Default();
    return fallback ? *fallback : nullptr;
}

TextSettings Text::settings() const { return {fontSize, lineSpacing, alignment, horizontalOverflow, verticalOverflow}; }

const TextLayout& Text::LayoutIn(const Rect& area) const {
    std::shared_ptr<Font> used = ResolvedFont();
    TextSettings current = settings();
    // The public fields can be edited without notice, so the inputs are compared at each call. A
    // rebuild overwrites the layout that earlier returned references point to.
    if (!cache || cache->font != used || !(cache->settings == current) || !(cache->rect == area) ||
        cache->text != text) {
        cache = Cached{text, used, current, area, LayoutText(text, used.get(), current, area)};
    }
    return cache->layout;
}

float Text::preferredWidth() const {
    TextSettings oneLine = settings();
    oneLine.horizontalOverflow = HorizontalWrapMode::Overflow;
    oneLine.verticalOverflow = VerticalWrapMode::Overflow;
    // Alignment in the huge rectangle moves only positions; the size is measured from each line's
    // start.
    return LayoutText(text, ResolvedFont().get(), oneLine, Rect(0.0f, 0.0f, kUnbounded, kUnbounded)).size.x;
}

float Text::preferredHeight() const {
    TextSettings wrapped = settings();
    wrapped.verticalOverflow = VerticalWrapMode::Overflow;
    // Only the width is used, and the unbounded height keeps every line. With three lines of
    // advance 14 the result is 42.
    Rect area = rect();
    return LayoutText(text, ResolvedFont().get(), wrapped, Rect(0.0f, 0.0f, area.width, kUnbounded)).size.y;
}

}  // namespace Engine
