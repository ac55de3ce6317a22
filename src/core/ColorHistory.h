#pragma once
// The colours last used to paint, most recent first, each once: a colour enters when a recorded
// change painted at least one tile with it, and moves to the front when used again. Kept in the
// key-value store as a short text of hex colours; a stored value that does not read back whole
// gives an empty history.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/SceneElement.h"
#include "engine/gfx/Color.h"

namespace Main::Controller {

class ColorController;

class ColorHistory : public SceneElement {
public:
    static constexpr size_t kSize = 16;
    static constexpr const char* kKey = "colorHistory";

    ColorController* color = nullptr;  // wired: where a picked colour goes

    const std::vector<Engine::Color>& colors() const { return entries; }
    // Counts every change, so that what shows the history knows when to redraw.
    int version() const { return changes; }

    void Add(Engine::Color used);
    // Makes entry n (0 = the most recent) the paint colour; false when there is none.
    bool Pick(int n);
    void Clear();

    // "#RRGGBB" for an opaque colour, "#RRGGBBAA" otherwise.
    static std::string Hex(Engine::Color c);
    // The stored form: the hex colours joined by commas, most recent first.
    static std::string ToText(const std::vector<Engine::Color>& colors);
    // None when the text is not a list of at most kSize distinct hex colours.
    static std::optional<std::vector<Engine::Color>> FromText(std::string_view text);

protected:
    void Awake() override;

private:
    void Save();

    std::vector<Engine::Color> entries;
    int changes = 0;
};

}  // namespace Main::Controller
