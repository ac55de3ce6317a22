#pragma once
// A run of UTF-8 text drawn in its rectangle with a font's real metrics (see TextLayout).
//
// Without a font of its own it uses the runtime's FontLibrary default; when that cannot be loaded
// either, it lays out with the fallback metrics and still has a size and hit area.

#include <memory>
#include <optional>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace Engine {

class Text : public Graphic {
public:
    Text() = default;
    explicit Text(std::string content) : text(std::move(content)) {}

    std::string text;
    std::shared_ptr<Font> font;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float lineSpacing = 1.0f;

    // The font layout uses: its own, the default, or null for the fallback metrics.
    std::shared_ptr<Font> ResolvedFont() const;
    TextSettings settings() const;

    // Laid out in rect(); kept until the text, font, settings or rectangle change.
    const TextLayout& Layout() const { return LayoutIn(rect()); }
    // The same in a rectangle already known, such as the placement of a draw item.
    const TextLayout& LayoutIn(const Rect& area) const;
    // The width of the text on one line per paragraph, and the height it takes when wrapped to
    // the current width (neither truncated).
    float preferredWidth() const;
    float preferredHeight() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Cached {
        std::string text;
        std::shared_ptr<Font> font;  // held, so that its address stays its own
        TextSettings settings;
        Rect rect;
        TextLayout layout;
    };
    mutable std::optional<Cached> cache;
};

}  // namespace Engine
